// A damaged settings file is kept aside, the store starts from defaults with a warning,
// and the next save writes a good file again.
#include <filesystem>

#include "SettingsFixture.h"

using eng::UserDefault;
using salon_test::SettingsTest;

namespace {

// The bytes are a std::string so a case can hold embedded zeros: the garbage case passes its
// length, 18, because conversion from a plain literal would stop at the first zero.
struct DamagedCase {
    const char* what;
    std::string bytes;
    const char* reason;  ///< what the warning says is wrong
};

const DamagedCase kDamaged[] = {
    {"truncated JSON", "{\n  \"best\": 1200,\n  \"music\": tr", "(line 3, column "},
    {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), "(line 1, column "},
    {"array at the top", "[{\"best\": 1200}]", "(the top level is not an object)"},
    {"string at the top", "\"best\"", "(the top level is not an object)"},
    {"empty file", "", "(empty file)"},
    {"invalid UTF-8 in a string", "{\"girl\": \"g\xff\"}", "(line 1, column "},
};

}  // namespace

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndDefaultsUsed) {
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.what);
        // Without an empty folder the aside file of the previous case would still hold the plain
        // suffix, and this one would be put under a numbered name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        writeFile(path, c.bytes);

        UserDefault* s = open();
        // Two of the cases contain a readable "best": 1200, so getting -1 also shows that no value
        // is salvaged from a file that fails as a whole.
        EXPECT_EQ(s->getIntegerForKey("best", -1), -1);
        const auto warnings = takeWarnings();
        // Fatal on a mismatch, because the checks below index warnings[0].
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];

        const std::string aside = path + UserDefault::kDamagedSuffix;
        EXPECT_EQ(readFile(aside), c.bytes) << "the damaged bytes are kept as they were";
        // The file is moved, not copied, which leaves the path free for the next save.
        EXPECT_FALSE(exists(path));

        s->setIntegerForKey("best", 5);
        ASSERT_TRUE(s->flush());
        // Reopening makes the value come from the file just saved and not from memory.
        EXPECT_EQ(open()->getIntegerForKey("best"), 5);
        EXPECT_TRUE(takeWarnings().empty());
        EXPECT_EQ(readFile(aside), c.bytes) << "a later save leaves the aside file alone";
    }
}

// The first damaged file takes the plain suffix; later ones find it taken and get ".1", then ".2".
TEST_F(SettingsTest, EarlierDamagedFileIsNeverOverwritten) {
    const std::string aside = path + UserDefault::kDamagedSuffix;
    writeFile(path, "first {");
    open();
    writeFile(path, "second [");
    open();
    writeFile(path, "third \"");
    open();
    EXPECT_EQ(readFile(aside), "first {");
    EXPECT_EQ(readFile(aside + ".1"), "second [");
    EXPECT_EQ(readFile(aside + ".2"), "third \"");
    EXPECT_EQ(takeWarnings().size(), 3u);
}

// A file that is an object but holds members we never write keeps the rest.
TEST_F(SettingsTest, MembersOfOtherTypesAreSkippedNotFatal) {
    // The five skipped members are real, none, list, object and huge. 9999999999 is above the
    // largest 32-bit int, 2147483647, and is dropped, not wrapped or clamped.
    writeFile(path,
              "{\"best\": 3, \"real\": 1.5, \"none\": null, \"list\": [1], \"object\": {},"
              " \"huge\": 9999999999, \"girl\": \"g2\", \"music\": false}");
    UserDefault* s = open();
    EXPECT_EQ(s->getIntegerForKey("best"), 3);
    EXPECT_EQ(s->getStringForKey("girl"), "g2");
    // The default is true, so false can only have come from the file.
    EXPECT_FALSE(s->getBoolForKey("music", true));
    EXPECT_EQ(s->getIntegerForKey("huge", -1), -1);
    EXPECT_EQ(takeWarnings().size(), 5u) << "one per skipped member";
    EXPECT_FALSE(exists(path + UserDefault::kDamagedSuffix));
}

// A folder cannot be read as a settings file, and it would also block the save. Moving it aside
// whole clears the path, so the flush below can succeed.
TEST_F(SettingsTest, FolderInPlaceOfTheFileIsSetAside) {
    std::filesystem::create_directory(path);
    UserDefault* s = open();
    EXPECT_EQ(takeWarnings().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(path + UserDefault::kDamagedSuffix));
    s->setIntegerForKey("best", 1);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(open()->getIntegerForKey("best"), 1);
}
