// The settings store: defaults, round trips through the file, kept types, observers,
// threads, coalesced saves and failed saves.
#include <climits>
#include <filesystem>
#include <thread>

#include "SettingsFixture.h"
#include "engine/services/DurableFile.h"

using eng::SettingValue;
using eng::UserDefault;
using salon_test::SettingsTest;

namespace {

// Reads `key` with the getter of `expected`'s type and a default of that type that differs.
void expectStored(UserDefault* s, const std::string& key, const SettingValue& expected) {
    // The default is the opposite of the expected value, so a key that is missing or has another
    // type fails the check instead of passing by luck.
    if (const bool* b = std::get_if<bool>(&expected)) {
        EXPECT_EQ(s->getBoolForKey(key, !*b), *b) << key;
    } else if (const int* i = std::get_if<int>(&expected)) {
        // The default is 7, or 8 when 7 itself is expected, so it never equals the stored number.
        EXPECT_EQ(s->getIntegerForKey(key, *i == 7 ? 8 : 7), *i) << key;
    } else {
        EXPECT_EQ(s->getStringForKey(key, "<default>"), std::get<std::string>(expected)) << key;
    }
}

// The setter follows the type the variant holds: false is stored as a bool and 0 as an int, so the
// two stay distinct in the file.
void set(UserDefault* s, const std::string& key, const SettingValue& value) {
    if (const bool* b = std::get_if<bool>(&value))
        s->setBoolForKey(key, *b);
    else if (const int* i = std::get_if<int>(&value))
        s->setIntegerForKey(key, *i);
    else
        s->setStringForKey(key, std::get<std::string>(value));
}

}  // namespace

TEST_F(SettingsTest, MissingFileGivesDefaultsSilently) {
    UserDefault* s = open();
    EXPECT_TRUE(s->getBoolForKey("music", true));
    // Asking again without a default gives false, so the true passed a line earlier was not stored
    // by the read.
    EXPECT_FALSE(s->getBoolForKey("music"));
    EXPECT_EQ(s->getIntegerForKey("best", 42), 42);
    EXPECT_EQ(s->getStringForKey("girl", "g1"), "g1");
    std::string text;
    EXPECT_FALSE(s->getValueText("music", text));
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(exists(path)) << "reads and an empty flush write nothing";
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, ValuesSurviveReopen) {
    // The cases cover the int limits, characters JSON must escape, multi-byte UTF-8 and an empty
    // key. The value with a zero inside passes its length, 12 (6 + 1 + 5), so that the bytes after
    // the zero are kept.
    const std::pair<std::string, SettingValue> kCases[] = {
        {"on", true},
        {"off", false},
        {"zero", 0},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"negative", -1},
        {"empty", std::string()},
        {"json syntax", std::string("quote \" backslash \\ slash / brace } newline \n tab \t")},
        {"unicode", std::string("\xc3\xbcnic\xc3\xb6"
                                "de \xe6\xbc\xa2 \xf0\x9f\x98\x80")},
        {"nul inside", std::string("before\0after", 12)},
        {"", std::string("the empty key")},
        {"k\xc3\xa9y \"quoted\"", 3},
    };
    UserDefault* s = open();
    // All cases go into one file before a single flush, so a badly escaped key or value would
    // spoil its neighbours too.
    for (const auto& [key, value] : kCases) set(s, key, value);
    ASSERT_TRUE(s->flush());
    ASSERT_TRUE(exists(path));
    // A finished save leaves no temp file beside the real one.
    EXPECT_FALSE(exists(eng::durableTempPath(path)));

    // From here on the values come from the file, since reopening drops what was in memory.
    s = open();
    for (const auto& [key, value] : kCases) expectStored(s, key, value);
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, TypesAreKept) {
    UserDefault* s = open();
    s->setIntegerForKey("count", 5);
    s->setStringForKey("digits", "1");
    s->setBoolForKey("flag", true);

    // Three reads with the wrong getter, one for each key, give the three warnings counted below.
    EXPECT_TRUE(s->getBoolForKey("count", true)) << "an int read as a bool gives the default";
    EXPECT_EQ(s->getIntegerForKey("digits", -1), -1) << "text is never parsed as a number";
    EXPECT_EQ(s->getStringForKey("flag", "d"), "d");
    EXPECT_EQ(takeWarnings().size(), 3u);
    // The list was emptied by the previous takeWarnings(), so this repeat of the same mismatched
    // read must add nothing.
    EXPECT_TRUE(s->getBoolForKey("count", true));
    EXPECT_TRUE(takeWarnings().empty()) << "one warning per key";

    std::string text;
    // The text form works for a stored value whatever its type, and asking for it is no type
    // mismatch.
    ASSERT_TRUE(s->getValueText("count", text));
    EXPECT_EQ(text, "5");
    ASSERT_TRUE(s->getValueText("flag", text));
    EXPECT_EQ(text, "true");

    s->setStringForKey("count", "five");  // a write with another type replaces the type
    ASSERT_TRUE(s->flush());
    s = open();
    EXPECT_EQ(s->getStringForKey("count"), "five");
    EXPECT_EQ(s->getStringForKey("digits"), "1");
    EXPECT_TRUE(s->getBoolForKey("flag"));
    // The replaced type is what the file holds: "count" is text now, so the int getter falls back
    // to its default.
    EXPECT_EQ(s->getIntegerForKey("count", -1), -1);
}

TEST_F(SettingsTest, ObserversHearEveryWriteUntilRemoved) {
    UserDefault* s = open();
    std::vector<std::string> heard;
    // The callback reads the store while the setter is still notifying, so the value must be
    // stored first, and a non-recursive lock held across the call would hang here. It captures
    // locals by reference and must be removed before the test returns.
    const int id = UserDefault::addObserver([&](const std::string& key, const std::string& value) {
        std::string stored;
        const bool readable = s->getValueText(key, stored) && stored == value;
        heard.push_back(key + "=" + value + (readable ? "" : " (not stored yet)"));
    });
    s->setBoolForKey("music", false);
    s->setIntegerForKey("best", 1200);
    s->setStringForKey("girl", "g2");
    s->setIntegerForKey("best", 1200);  // unchanged, still heard
    UserDefault::removeObserver(id);
    s->setIntegerForKey("best", 1300);
    // Compared at once without waiting, so the observers must have run before each setter
    // returned. The write of 1300 came after the removal and is absent.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"music=false", "best=1200", "girl=g2", "best=1200"}));
}

TEST_F(SettingsTest, RefusesTextTheFileCannotHold) {
    UserDefault* s = open();
    // FF and FE never occur in UTF-8, ED A0 80 encodes a surrogate, and a lone C3 lacks its second
    // byte.
    s->setStringForKey("bad", "\xff\xfe");
    s->setStringForKey("surrogate", "\xed\xa0\x80");
    s->setBoolForKey("\xc3", true);
    // A zero byte is refused in a key, although ValuesSurviveReopen shows it is accepted in a
    // value. The length 7 keeps the part after the zero.
    s->setIntegerForKey(std::string("nul\0key", 7), 1);
    EXPECT_EQ(takeWarnings().size(), 4u);
    EXPECT_EQ(s->getStringForKey("bad", "d"), "d");
    EXPECT_EQ(s->getStringForKey("surrogate", "d"), "d");
    ASSERT_TRUE(s->flush());
    EXPECT_FALSE(exists(path)) << "nothing was stored, so nothing was saved";
}

// The host's thread writes two keys, in order, while the main thread reads them: a read
// never sees the second write without the first, and nothing waits for the disk.
TEST_F(SettingsTest, ReadsSeeWritesFromAnotherThreadAtOnce) {
    constexpr int kWrites = 20000;
    UserDefault* s = open();
    std::thread host([s] {
        for (int i = 1; i <= kWrites; ++i) {
            s->setIntegerForKey("host.first", i);
            s->setIntegerForKey("host.second", i);
            // Flushes after writes 5000, 10000, 15000 and 20000, so saves overlap with the reads
            // of the main thread.
            if (i % 5000 == 0) s->flush();
        }
    });
    int lastSecond = 0;
    bool ordered = true, monotonic = true;
    // Before the first write the getter gives 0, which fits both checks. The loop ends once the
    // last write of "host.second" is seen.
    while (lastSecond < kWrites) {
        // The second key must be read before the first. If second is 10, first was already set to
        // 10 and can only have grown. Read the other way round, first could be 9 and second 10
        // with nothing wrong.
        const int second = s->getIntegerForKey("host.second");
        const int first = s->getIntegerForKey("host.first");
        // Results are collected in flags and checked after the join: a fatal assertion here would
        // return with the thread still joinable, which terminates the process.
        ordered = ordered && first >= second;
        monotonic = monotonic && second >= lastSecond;
        lastSecond = second;
    }
    host.join();
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(monotonic);
    ASSERT_TRUE(s->flush());

    s = open();
    EXPECT_EQ(s->getIntegerForKey("host.first"), kWrites);
    EXPECT_EQ(s->getIntegerForKey("host.second"), kWrites);
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, BurstsOfWritesAreCoalesced) {
    constexpr int kWrites = 10000;
    UserDefault* s = open();
    for (int i = 1; i <= kWrites; ++i) s->setIntegerForKey("score", i);
    // flush() returns once the last value is on disk, so the save count read next covers the whole
    // burst.
    ASSERT_TRUE(s->flush());
    // Each replace costs two fsyncs; the writer snapshots whatever piled up meanwhile.
    EXPECT_LT(s->getSaveCount(), static_cast<uint64_t>(kWrites / 2));
    EXPECT_GE(s->getSaveCount(), 1u);

    // The baseline is taken with nothing pending, so a rise after the next flush could only come
    // from the unchanged write.
    const uint64_t saves = s->getSaveCount();
    s->setIntegerForKey("score", kWrites);  // unchanged: nothing to save
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->getSaveCount(), saves);
    EXPECT_EQ(open()->getIntegerForKey("score"), kWrites);
}

TEST_F(SettingsTest, FailedSaveIsReportedAndRetried) {
    const std::string folder = dir + "/not-yet";
    // The parent folder does not exist yet, so the save cannot create its file.
    UserDefault::reopen(folder + "/settings.json");
    UserDefault* s = UserDefault::getInstance();
    s->setIntegerForKey("best", 7);
    EXPECT_FALSE(s->flush()) << "a save that failed is not reported as done";
    EXPECT_FALSE(s->flush());
    const auto warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u) << "one warning while it keeps failing";
    EXPECT_NE(warnings[0].find("not saved"), std::string::npos) << warnings[0];
    EXPECT_EQ(s->getIntegerForKey("best"), 7) << "the value stays readable";

    // With the folder in place the same pending value can be saved. The failed attempts must have
    // left it marked as unsaved, or this flush would have nothing to write.
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(s->flush()) << "flush tries again although nothing changed";
    UserDefault::reopen(folder + "/settings.json");
    // The pointer taken before reopen() is still used: reopening changes the contents of the
    // instance, not its address.
    EXPECT_EQ(s->getIntegerForKey("best"), 7);
}

TEST_F(SettingsTest, LeftoverTempFileOfACrashIsIgnored) {
    writeFile(path, "{\"best\": 3}\n");
    // The temp file has a different "best" and is cut off mid-key, as after a kill during a save.
    // Reading 3 shows that only the real file counts, and opening removes the leftover.
    writeFile(eng::durableTempPath(path), "{\"best\": 4, \"half wr");
    UserDefault* s = open();
    EXPECT_EQ(s->getIntegerForKey("best"), 3);
    EXPECT_FALSE(exists(eng::durableTempPath(path)));
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, ResetLeavesAMemoryOnlyStore) {
    UserDefault* s = open();
    s->setIntegerForKey("best", 9);
    UserDefault::reset();
    // The exact text also fixes the format: two spaces of indent and a final newline.
    EXPECT_EQ(readFile(path), "{\n  \"best\": 9\n}\n") << "reset saved what was pending first";
    // The same pointer stays usable after reset(), but the values are gone and the file path is
    // empty.
    EXPECT_EQ(s->getIntegerForKey("best", -1), -1);
    EXPECT_EQ(s->getFilePath(), "");
    s->setIntegerForKey("best", 10);
    // Without a file there is nothing to write, so flush() reports success and the old file keeps
    // its 9.
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->getIntegerForKey("best"), 10);
    EXPECT_EQ(readFile(path), "{\n  \"best\": 9\n}\n");
}
