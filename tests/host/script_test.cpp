// Reading scripts and the command line: what each line becomes, and which lines are refused.
#include <gtest/gtest.h>

#include "host/run/Options.h"
#include "host/script/Script.h"

using host::Script;
using host::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

// EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After a
// refusal the test goes on with whatever was parsed, so callers check the number of commands
// before indexing. The name "t.salon" only labels messages; the text comes from the argument.
Script parse(const std::string& text) {
    Script s;
    std::string error;
    EXPECT_TRUE(host::parseScript("t.salon", text, s, error)) << error;
    return s;
}

// If the text is wrongly accepted, the test is already marked as failed here, and the caller still
// goes on to compare the message.
std::string refusal(const std::string& text) {
    Script s;
    std::string error;
    EXPECT_FALSE(host::parseScript("t.salon", text, s, error)) << text;
    return error;
}

}  // namespace

TEST(Script, LinesBecomeCommands) {
    const Script s = parse(
        "# a comment line\n"
        "\n"
        "wait 1.5   # trailing comment\n"
        "frames 3\n"
        "tap 10 20\n"
        "tap @grid#3\n"
        "drag @a/b/c 300 400 12\n"
        "rub @hand @hair 40\n"
        "host send {\"calling_method_name\":\"x#y\"}\n"
        "expect setting rulesMetaResponce a b  c\n"
        "expect sent loadAdMobInterstitial {\"bundleid\":\"loadADMob\"}\n"
        "expect sound sounds/dress up/3.mp3\n");
    // Fatal, because the checks below index up to commands[9].
    ASSERT_EQ(s.commands.size(), 10u);
    EXPECT_EQ(s.commands[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].count, 3);
    // A point is either a node or coordinates, and the optional node tells which: empty here, so
    // "xy" holds the position.
    EXPECT_FALSE(s.commands[2].from.node.has_value());
    EXPECT_FLOAT_EQ(s.commands[2].from.xy.y, 20);
    ASSERT_TRUE(s.commands[3].from.node.has_value()) << "a '#' inside a node reference is its tag, not a comment";
    EXPECT_EQ(s.commands[3].from.node->path, "grid");
    EXPECT_EQ(s.commands[3].from.node->tag, 3);
    EXPECT_EQ(s.commands[4].from.node->path, "a/b/c");
    EXPECT_FLOAT_EQ(s.commands[4].to.xy.x, 300);
    // The same field holds the frames of "frames 3" and the steps of a drag, so its meaning
    // depends on the command's kind.
    EXPECT_EQ(s.commands[4].count, 12);
    EXPECT_EQ(s.commands[5].kind, Kind::Rub);
    // The "#" in "x#y" must survive too, although elsewhere it can begin a comment.
    EXPECT_EQ(s.commands[6].name, "{\"calling_method_name\":\"x#y\"}") << "host send takes the rest of the line raw";
    EXPECT_EQ(s.commands[7].value, "a b  c") << "a setting's text keeps its inner spaces";
    EXPECT_EQ(s.commands[8].value, "{\"bundleid\":\"loadADMob\"}");
    // The name runs to the end of the line, so the space in "dress up" does not split it.
    EXPECT_EQ(s.commands[9].name, "sounds/dress up/3.mp3");
}

// Two entries put a good line first, so that the reported number has to be 2 and cannot be a fixed
// 1. For "wait", 86400.5 is half a second more than a day and is refused like infinity. The point
// 1e39 fits a double but exceeds the largest float, about 3.4e38.
TEST(Script, BadLinesAreRefusedWithFileAndLine) {
    struct Case { const char* text; const char* says; } cases[] = {
        {"wait\n", "t.salon:1: expected seconds"},
        {"wait -1\n", "t.salon:1: expected seconds"},
        {"wait inf\n", "t.salon:1: expected seconds"},
        {"wait nan\n", "t.salon:1: expected seconds"},
        {"wait 1e300\n", "t.salon:1: expected seconds"},
        {"frames 1\nwait 86400.5\n", "t.salon:2: expected seconds"},
        {"tap inf 20\n", "t.salon:1: expected a point"},
        {"tap 1e39 20\n", "t.salon:1: expected a point"},  // finite as a double, not as a float
        {"frames 2\ntickle\n", "t.salon:2: unknown command \"tickle\""},
        {"tap 10\n", "t.salon:1: expected a point"},
        {"tap @\n", "t.salon:1: expected @node, found \"@\""},
        {"tap @a//b\n", "t.salon:1: bad node name"},
        {"tap @a#x\n", "t.salon:1: bad tag"},
        {"drag 1 2 3 4 0\n", "t.salon:1: expected a number of steps"},
        {"key home\n", "t.salon:1: only 'key back' is known"},
        {"screenshot ../escape\n", "t.salon:1: expected a screenshot name"},
        {"expect sent showAd [1,2]\n", "t.salon:1: parameters are not a JSON object"},
        {"expect wonders\n", "t.salon:1: unknown expectation"},
        {"tap 1 2 3\n", "t.salon:1: unexpected \"3\" at the end"},
        {"host send\n", "t.salon:1: host send needs the text"},
    };
    for (const Case& c : cases) {
        const std::string error = refusal(c.text);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix: file, line and reason must come first, and more text may follow.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " → " << error;
    }
}

TEST(Options, FlagsAndTheirValues) {
    const char* argv[] = {"salon", "--headless", "--size", "1080x1920", "--seed", "7", "--no-banner",
                          "--frames", "120", "--girl", "2", "--screenshots", "/tmp/s", "--no-ads", "--record", "/tmp/r.salon", "--no-vsync",
                          "--carry-look"};
    host::Options o;
    std::string error;
    // The count is passed because this array has no null at its end. The cast only fits the
    // parameter type: the strings are literals, so the parser must not write to them.
    ASSERT_TRUE(host::parseOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.seed, 7u);
    // "--no-banner" leaves the optional empty, which is distinct from a banner of 0 pixels.
    EXPECT_FALSE(o.bannerPixels.has_value());
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.girl, 2);
    EXPECT_EQ(o.screenshotsDir, "/tmp/s");
    EXPECT_TRUE(o.noAds);
    EXPECT_EQ(o.recordFile, "/tmp/r.salon");
    EXPECT_TRUE(o.noVsync);
    EXPECT_TRUE(o.carryLook);
    EXPECT_FALSE(host::Options{}.carryLook) << "the look is carried only when asked for";

    // "--frames" and "--record" stand last without a value, so the parser has to check the count
    // before it reads on. Girl 3 is refused while 2 passed above, and "0x5" has the right form but
    // no width.
    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
             {"salon", "--size", "10"}, {"salon", "--size", "0x5"}, {"salon", "--girl", "3"},
             {"salon", "--seconds", "-1"}, {"salon", "--frames"}, {"salon", "--bogus"}, {"salon", "--banner", "x"}, {"salon", "--record"}}) {
        // A fresh object for each case, so nothing set by an earlier one carries over.
        host::Options rejected;
        EXPECT_FALSE(host::parseOptions(static_cast<int>(bad.size()), const_cast<char**>(bad.data()), rejected, error))
            << bad.back();
    }
}
