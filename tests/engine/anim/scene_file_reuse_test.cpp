// A scene file asked for again: built from what was parsed the first time while its bytes stay
// the same, its timeline alone taken from an earlier read while all that read relied on holds,
// and its errors reported on every request as on the first.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "EngineTest.h"
#include "engine/anim/SceneReader.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// A character (a sprite "body" with an "idle" animation) and a scene that includes it as
// "girl" and animates the included body itself.
const char* kCharacter = R"({"version": 1,
  "root": {"name": "character", "children": [{"type": "sprite", "name": "body", "image": "body.png"}]},
  "timeline": {"animations": [{"name": "idle", "start": 0, "end": 10}],
               "tracks": [{"node": "body", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 10, "value": 100}]}]}})";
const char* kScene = R"({"version": 1,
  "root": {"name": "scene", "children": [{"type": "file", "file": "char.csb", "name": "girl"}]},
  "timeline": {"animations": [{"name": "enter", "start": 0, "end": 5}],
               "tracks": [{"node": "girl/body", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 5, "value": 9}]}]}})";

class SceneFileReuseTest : public salon_test::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        freshFiles();
    }
    /// The two files and the image in a folder of their own, nothing kept from earlier reads.
    void freshFiles() {
        dir = ::testing::TempDir() + "scene_reuse_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(SALON_SOURCE_DIR "/tests/data/anim/img/red.png", dir + "body.png");
        write("char.csb", kCharacter);
        write("scene.csb", kScene);
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setResourceRoot(dir);
        SceneReader::clearCache();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + name, std::ios::binary) << text; }
    static long long parses() { return SceneReader::cacheStats().parses; }
    static long long reused() { return SceneReader::cacheStats().timelinesReused; }
    std::string dir;
};

}  // namespace

TEST_F(SceneFileReuseTest, AFileAskedForAgainIsNotParsedAgainUntilItsBytesChange) {
    const long long before = parses(), reusedBefore = reused();
    SceneFile first = SceneReader::load("scene.csb");
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(parses(), before + 2) << "the scene and the character it includes";

    SceneFile again = SceneReader::load("scene.csb");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(parses(), before + 2);
    EXPECT_NE(again.root.get(), first.root.get()) << "a new tree every time";
    EXPECT_TRUE(dynamic_cast<Sprite*>(again.root->getChildByPath("girl/body")));
    EXPECT_TRUE(again.timeline->hasAnimation("enter"));

    // The character's timeline, asked for after the scene that includes it was read.
    RefPtr<Timeline> idle = SceneReader::createTimeline("char.csb");
    EXPECT_TRUE(idle->hasAnimation("idle"));
    EXPECT_EQ(parses(), before + 2);
    EXPECT_EQ(reused(), reusedBefore + 1);
    RefPtr<Timeline> enter = SceneReader::createTimeline("scene.csb");
    EXPECT_TRUE(enter->hasAnimation("enter"));
    EXPECT_EQ(reused(), reusedBefore + 2);

    // Same length, other bytes: parsed again, and what it says now is what is read.
    write("char.csb", std::regex_replace(std::string(kCharacter), std::regex("idle"), "rest"));
    RefPtr<Timeline> rest = SceneReader::createTimeline("char.csb");
    EXPECT_EQ(parses(), before + 3);
    EXPECT_TRUE(rest->hasAnimation("rest"));
    EXPECT_FALSE(rest->hasAnimation("idle"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A broken file: the same error on every request, whichever way it is asked for.
TEST_F(SceneFileReuseTest, ABrokenFileReportsItsErrorOnEveryRequest) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"syntax error", R"({"version": 1, "root": {)", "broken.csb: line 1, column 24: "},
        {"bad value", R"({"version": 1, "root": {"opacity": "full"}})", "broken.csb: root.opacity: expected a number"},
        {"missing image", R"({"version": 1, "root": {"type": "sprite", "image": "gone.png"}})",
         "broken.csb: root.image: image \"gone.png\" not found"},
        {"empty file", "", "broken.csb: empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("broken.csb", c.text);
        errors.clear();
        for (int request = 0; request < 2; ++request) {
            SceneFile f = SceneReader::load("broken.csb");
            EXPECT_EQ(f.error.rfind(c.error, 0), 0u) << f.error;
            EXPECT_EQ(f.root->getChildrenCount(), 0u);
            EXPECT_FALSE(SceneReader::createTimeline("broken.csb")->hasAnimation("idle"));
        }
        ASSERT_EQ(errors.size(), 4u);
        for (const std::string& e : errors) EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    }
}

// The timeline alone after a read that succeeded: taken from that read only while what it
// relied on still holds; otherwise the file is read again, errors and all.
TEST_F(SceneFileReuseTest, ATimelineAloneIsReadAgainWhenWhatTheReadReliedOnChanged) {
    struct Case {
        const char* what;
        void (*change)(SceneFileReuseTest&);
        std::string error;              // "" when the file still reads
        const char* file = "scene.csb";  // whose timeline is asked for
        const char* animation = "enter";
    };
    auto unreadableImage = [](SceneFileReuseTest& t) {
        t.write("body.png", "not an image");
        TextureCache* textures = Director::getInstance()->getTextureCache();
        textures->removeAllTextures();
        textures->purgeRetired();
        EXPECT_FALSE(SceneReader::load("scene.csb").ok());
    };
    const Case cases[] = {
        {"nothing", [](SceneFileReuseTest&) {}, ""},
        {"an image it shows is gone", [](SceneFileReuseTest& t) { std::filesystem::remove(t.dir + "body.png"); },
         "scene.csb: root.children[0].file: in the included file: char.csb: root.children[0].image: image \"body.png\" not found"},
        {"the included file changed",
         [](SceneFileReuseTest& t) { t.write("char.csb", std::regex_replace(std::string(kCharacter), std::regex("\"body\""), "\"torso\"")); },
         "scene.csb: timeline.tracks[0].node: no node \"girl/body\" in the tree"},
        {"an image it shows no longer reads (a read said so)", unreadableImage,
         "scene.csb: root.children[0].file: in the included file: char.csb: root.children[0].image: not a readable PNG"},
        {"an image the included file shows no longer reads (a read of the including file said so)", unreadableImage,
         "char.csb: root.children[0].image: not a readable PNG", "char.csb", "idle"},
        {"an image found elsewhere now",
         [](SceneFileReuseTest& t) {
             std::filesystem::create_directories(t.dir + "front");
             std::filesystem::copy_file(SALON_SOURCE_DIR "/tests/data/anim/img/blue.png", t.dir + "front/body.png");
             FileUtils::getInstance()->addSearchPath("front", true);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshFiles();
        ASSERT_TRUE(SceneReader::load("scene.csb").ok());
        c.change(*this);
        errors.clear();
        const long long before = reused();
        RefPtr<Timeline> t = SceneReader::createTimeline(c.file);
        EXPECT_EQ(reused(), before + (std::string(c.what) == "nothing"));
        EXPECT_EQ(t->hasAnimation(c.animation), c.error.empty());
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.back(), c.error);
        }
    }
}

// What is kept is bounded (512 KB of files): past it the file used longest ago goes, and is
// parsed again when asked for; the others stay.
TEST_F(SceneFileReuseTest, KeptFilesStayWithinTheirBound) {
    const std::string padding(200 * 1024, 'x');
    for (const char* name : {"a.csb", "b.csb", "c.csb"})
        write(name, std::string(R"({"version": 1, "root": {"name": ")") + padding + R"("}})");
    // a, b, a again (now the latest used but one), c: b is the one used longest ago.
    for (const char* name : {"a.csb", "b.csb", "a.csb", "c.csb"}) ASSERT_TRUE(SceneReader::load(name).ok());
    EXPECT_LE(SceneReader::cacheStats().bytes, 512u * 1024);
    EXPECT_EQ(SceneReader::cacheStats().files, 2u);
    const long long before = parses();
    ASSERT_TRUE(SceneReader::load("a.csb").ok());
    ASSERT_TRUE(SceneReader::load("c.csb").ok());
    EXPECT_EQ(parses(), before) << "a and c are kept";
    ASSERT_TRUE(SceneReader::load("b.csb").ok());
    EXPECT_EQ(parses(), before + 1) << "b went";
}
