// Scene files read ahead on a thread: the first request finds them parsed, yet reads the file,
// parses it again when it changed and reports its errors itself; a request racing the thread
// gets a whole result.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "EngineTest.h"
#include "engine/anim/SceneReadAhead.h"
#include "engine/anim/SceneReader.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleFileCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileLookups.h"

using namespace eng;

namespace {

// A character (a sprite "body" with an "idle" animation) and a scene that includes it as "girl".
const char* kCharacter = R"({"version": 1,
  "root": {"name": "character", "children": [{"type": "sprite", "name": "body", "image": "body.png"}]},
  "timeline": {"animations": [{"name": "idle", "start": 0, "end": 10}],
               "tracks": [{"node": "body", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 10, "value": 100}]}]}})";
const char* kScene = R"({"version": 1,
  "root": {"name": "scene", "children": [{"type": "node", "name": "stage", "children": [{"type": "file", "file": "char.csb", "name": "girl"}]}]},
  "timeline": {"animations": [{"name": "enter", "start": 0, "end": 5}],
               "tracks": [{"node": "stage/girl/body", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 5, "value": 9}]}]}})";

class SceneReadAheadTest : public salon_test::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // In the build tree, not the temporary folder: other tests keep making files there, and
        // a file made in any folder on a watched path forgets every lookup kept.
        dir = std::string(SALON_BINARY_DIR) + "/scene_ahead/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "scenes");
        std::filesystem::copy_file(SALON_SOURCE_DIR "/tests/data/anim/img/red.png", dir + "body.png");
        write("scenes/char.csb", kCharacter);
        write("scenes/scene.csb", kScene);
        FileUtils::getInstance()->setResourceRoot(dir);
        FileUtils::getInstance()->setSearchPaths({"scenes"});
        SceneReader::clearCache();
        ParticleFileCache::get().clear();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + name, std::ios::binary) << text; }
    static long long parses() { return SceneReader::cacheStats().parses; }
    /// The scene read whole: the included character's sprite and the scene's own animation.
    static void expectWhole(const SceneFile& f) {
        ASSERT_TRUE(f.ok()) << f.error;
        EXPECT_TRUE(dynamic_cast<Sprite*>(f.root->getChildByPath("stage/girl/body")));
        EXPECT_TRUE(f.timeline->hasAnimation("enter"));
    }
    std::string dir;
};

}  // namespace

TEST_F(SceneReadAheadTest, FilesReadAheadAreNotParsedAgainWhenAskedFor) {
    // The scene names a particle file too (one with a key the reader warns about), and one more
    // particle file is listed on its own.
    write("scenes/scene.csb", std::string(kScene).replace(std::string(kScene).find("]}]}"), 0,
                                                         R"(, {"type": "particles", "name": "fx", "file": "fx.plist"})"));
    const std::string fx = R"(<?xml version="1.0"?><plist version="1.0"><dict><key>total</key> <integer>4</integer>)"
                           R"(<key>glow</key> <real>1</real></dict></plist>)";
    write("scenes/fx.plist", fx);
    write("scenes/more.plist", fx);
    const long long before = parses(), particlesBefore = ParticleFileCache::get().parses();
    SceneReadAhead ahead;
    ahead.start({"scene.csb"}, {"more.plist"});
    ahead.wait();
    EXPECT_EQ(parses(), before + 2) << "the scene and the character it includes, found by reading the scene";
    EXPECT_EQ(ParticleFileCache::get().parses(), particlesBefore + 2) << "the one listed and the one the scene names";
    EXPECT_TRUE(logs.empty()) << "the thread reports nothing: " << logs.front();

    SceneFile scene = SceneReader::load("scene.csb");
    expectWhole(scene);
    EXPECT_TRUE(SceneReader::createTimeline("char.csb")->hasAnimation("idle"));
    EXPECT_TRUE(SceneReader::load("char.csb").ok());
    EXPECT_EQ(ParticleSystem::create("more.plist")->getConfig().total, 4);
    EXPECT_EQ(parses(), before + 2);
    EXPECT_EQ(ParticleFileCache::get().parses(), particlesBefore + 2);
    ASSERT_TRUE(dynamic_cast<ParticleSystem*>(scene.root->getChildByPath("stage/fx")));
    EXPECT_EQ(logs, (std::vector<std::string>{"fx.plist: line 1: unknown key \"glow\" ignored",
                                              "more.plist: line 1: unknown key \"glow\" ignored"}))
        << "each request reports what its read said";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Besides parsing, the thread finds every file the scene files, their particle files and the
// list name, and sizes the images: building the scene then asks the file system for nothing but the scene files'
// bytes, while nothing changed.
TEST_F(SceneReadAheadTest, TheFilesScenesNameAreFoundAheadAndBuildingAsksNothingMore) {
    std::filesystem::copy_file(SALON_SOURCE_DIR "/tests/data/anim/img/blue.png", dir + "scenes/other.png");
    // The scene's particles draw an image of their own, named in their file.
    std::filesystem::copy_file(SALON_SOURCE_DIR "/tests/data/anim/img/blue.png", dir + "scenes/spark.png");
    write("scenes/scene.csb", std::string(kScene).replace(std::string(kScene).find("]}]}"), 0,
                                                         R"(, {"type": "particles", "name": "fx", "file": "fx.plist"})"));
    write("scenes/fx.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>total</key> <integer>4</integer>)"
                             R"(<key>texture</key> <string>spark.png</string></dict></plist>)");
    // The root resolved, so the folders are watched under the names the lookups use.
    FileUtils::getInstance()->setResourceRoot(std::filesystem::canonical(dir).string());
    // A file made in any folder on the way (other processes make them now and then, in the
    // folders above the build tree too) rightly forgets everything: tries, for up to 20 s, for
    // one with the folders quiet.
    bool askedNothing = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int attempt = 0; !askedNothing && (attempt < 20 || std::chrono::steady_clock::now() < until); ++attempt) {
        FileLookups::shared().clear();  // nothing known but what the thread finds
        SceneReadAhead ahead;
        ahead.start({"scene.csb"}, {}, {"other.png"});
        ahead.wait();
        const uint64_t asked = FileUtils::getInstance()->fileSystemLookups();
        expectWhole(SceneReader::load("scene.csb"));
        EXPECT_TRUE(Sprite::create("other.png"));
        askedNothing = FileUtils::getInstance()->fileSystemLookups() == asked;
        Director::getInstance()->getTextureCache()->removeAllTextures();
        Director::getInstance()->getTextureCache()->purgeRetired();
    }
    EXPECT_TRUE(askedNothing);

    // A file removed since: found missing.
    std::filesystem::remove(dir + "body.png");
    SceneFile gone = SceneReader::load("scene.csb");
    EXPECT_FALSE(gone.ok());
    EXPECT_NE(gone.error.find("image \"body.png\" not found"), std::string::npos) << gone.error;
}

// What happens to a file between its reading ahead and its request is what the request sees.
TEST_F(SceneReadAheadTest, ARequestReadsTheFileAsItIsThenAndReportsItsErrors) {
    struct Case {
        const char* what;
        std::string whenReadAhead;  // the file's text when read ahead; "-" when it is not there
        std::string whenAskedFor;   // its text when asked for
        int parsesOnRequest;
        std::string error;  // what each request reports ("" none)
    };
    const std::string renamed = R"({"version": 1, "root": {"name": "renamed"}})";
    const Case cases[] = {
        {"changed after it was read ahead", R"({"version": 1, "root": {"name": "first"}})", renamed, 1, ""},
        {"not there when read ahead", "-", renamed, 1, ""},
        {"broken when read ahead and still", R"({"version": 1, "root": {)", R"({"version": 1, "root": {)", 0,
         "file.csb: line 1, column 24: "},
        {"read ahead whole, an error only a read finds", R"({"version": 1, "root": {"opacity": "full"}})",
         R"({"version": 1, "root": {"opacity": "full"}})", 0, "file.csb: root.opacity: expected a number"},
        {"broken after it was read ahead", renamed, R"({"version": 1, "root": {)", 1, "file.csb: line 1, column 24: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir + "scenes/file.csb");
        SceneReader::clearCache();
        if (c.whenReadAhead != "-") write("scenes/file.csb", c.whenReadAhead);
        SceneReadAhead ahead;
        ahead.start({"file.csb"});
        ahead.wait();
        EXPECT_TRUE(logs.empty()) << "reading ahead reports nothing: " << logs.front();

        write("scenes/file.csb", c.whenAskedFor);
        const long long before = parses();
        for (int request = 0; request < 2; ++request) {
            SceneFile f = SceneReader::load("file.csb");
            if (c.error.empty()) {
                EXPECT_TRUE(f.ok()) << f.error;
                EXPECT_EQ(f.root->getName(), "renamed");
            } else {
                EXPECT_EQ(f.error.rfind(c.error, 0), 0u) << f.error;
            }
        }
        EXPECT_EQ(parses(), before + c.parsesOnRequest);
        ASSERT_EQ(errors.size(), c.error.empty() ? 0u : 2u);
        for (const std::string& e : errors) EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
        errors.clear();
        logs.clear();
    }
}

// The main thread asks for the scene while the thread may be reading it or its character, at
// moments that move through the thread's work: the result is always whole, and each file is
// parsed once (the request waits for a parse ahead of its file rather than parsing it too).
TEST_F(SceneReadAheadTest, ARequestRacingTheThreadGetsAWholeResultFromOneParse) {
    // A larger character, so the thread spends a while on each file.
    std::string character = kCharacter;
    std::string extras;
    for (int i = 0; i < 300; ++i) extras += R"(, {"name": "extra)" + std::to_string(i) + R"(", "position": [1, 2]})";
    // And a particle file it names, read after the scene files.
    extras += R"(, {"type": "particles", "name": "fx", "file": "fx.plist"})";
    character.insert(character.find("]}"), extras);
    write("scenes/char.csb", character);
    write("scenes/fx.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>total</key> <integer>4</integer></dict></plist>)");

    SceneReadAhead ahead;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        SceneReader::clearCache();
        ParticleFileCache::get().clear();
        const long long before = parses(), particlesBefore = ParticleFileCache::get().parses();
        // Even rounds: the thread parses the character, the scene, then the particle file, and
        // the scene is asked for. Odd rounds: the thread reads only the particle file, which is
        // asked for alone. A request may meet any of them in flight.
        const bool scene = round % 2 == 0;
        if (scene) ahead.start({"char.csb", "scene.csb"});
        else ahead.start({}, {"fx.plist"});
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round / 2 % 30 * 20);
        while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
        ParticleSystem* fx = nullptr;
        if (scene) {
            SceneFile f = SceneReader::load("scene.csb");
            expectWhole(f);
            fx = dynamic_cast<ParticleSystem*>(f.root->getChildByPath("stage/girl/fx"));
        } else {
            fx = ParticleSystem::create("fx.plist");
        }
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->getConfig().total, 4);
        ahead.wait();
        ASSERT_EQ(parses(), before + (scene ? 2 : 0));
        ASSERT_EQ(ParticleFileCache::get().parses(), particlesBefore + 1);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneReadAheadTest, StoppingWaitsForTheThreadAndLeavesTheRestToTheirRequests) {
    std::vector<std::string> files;
    for (int i = 0; i < 200; ++i) {
        files.push_back("f" + std::to_string(i) + ".csb");
        write("scenes/" + files.back(), R"({"version": 1, "root": {"name": "f"}})");
    }
    const long long before = parses();
    {
        SceneReadAhead ahead;
        ahead.start(files);
        ahead.stop();
        const long long stopped = parses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(parses(), stopped) << "nothing is parsed after stop() returned";
        ahead.start(files);
    }  // the destructor stops the second run
    for (const std::string& f : files) ASSERT_TRUE(SceneReader::load(f).ok());
    EXPECT_EQ(parses(), before + 200) << "each file parsed once: ahead, or by its request";
}
