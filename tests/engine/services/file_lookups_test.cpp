// Where a file is found, remembered while its folders are watched: every lookup still sees
// what was changed before it, and a lookup repeated over unchanged folders asks the file
// system nothing.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "EngineTest.h"
#include "engine/render/Texture.h"
#include "engine/services/FileLookups.h"
#include "engine/services/FileUtils.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class FileLookupsTest : public salon_test::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // In the build tree, not the temporary folder: other tests keep making files there, and
        // a file made in any folder on a watched path forgets every lookup kept.
        dir = std::string(SALON_BINARY_DIR) + "/file_lookups/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir + "/front");
        fs::create_directories(dir + "/back/deep/er");
        // Resolved: the folders are watched under the names lookups use.
        dir = fs::canonical(dir).string();
        files()->setResourceRoot(dir);
        files()->setSearchPaths({"front", "back"});
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(elsewhere(""));
        EngineTest::TearDown();
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
    void write(const std::string& name, const std::string& text = "x") {
        fs::create_directories(fs::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    /// A folder beside the root, outside everything looked up.
    std::string elsewhere(const std::string& name) const { return dir + "_elsewhere/" + name; }
    void writeElsewhere(const std::string& name) {
        fs::create_directories(fs::path(elsewhere(name)).parent_path());
        std::ofstream(elsewhere(name), std::ios::binary) << "x";
    }
    std::string dir;
};

/// A PNG file's first 24 bytes (signature and header) for an image of `width` x `height`.
std::string pngHead(uint32_t width, uint32_t height) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>((v >> shift) & 0xff);
    return head;
}

/// True when `attempt` (which counts what it asked of the file system from its start) once
/// asked nothing: a file made in any folder on the way (other processes make them now and
/// then, in the folders above the build tree too) rightly forgets everything, so tries, for
/// up to 20 s.
bool onceWithFoldersQuiet(const std::function<bool()>& attempt) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 20 || std::chrono::steady_clock::now() < until; ++i)
        if (attempt()) return true;
    return false;
}

}  // namespace

TEST_F(FileLookupsTest, ALookupSeesEveryChangeMadeBeforeIt) {
    struct Case {
        const char* what;
        std::function<void(FileLookupsTest&)> before;  // the files as the first lookup finds them
        const char* name;
        const char* first;  // where the first lookup finds it, under the root ("" when not found)
        std::function<void(FileLookupsTest&)> change;
        const char* then;  // where the lookup after the change finds it
    };
    const Case cases[] = {
        {"the file removed", [](FileLookupsTest& t) { t.write("back/a.png"); }, "a.png", "back/a.png",
         [](FileLookupsTest& t) { fs::remove(t.at("back/a.png")); }, ""},
        {"the file renamed", [](FileLookupsTest& t) { t.write("back/a.png"); }, "a.png", "back/a.png",
         [](FileLookupsTest& t) { fs::rename(t.at("back/a.png"), t.at("back/b.png")); }, ""},
        {"a file put where the search looks first", [](FileLookupsTest& t) { t.write("back/a.png"); }, "a.png",
         "back/a.png", [](FileLookupsTest& t) { t.write("front/a.png"); }, "front/a.png"},
        {"a file made where none was", [](FileLookupsTest&) {}, "a.png", "",
         [](FileLookupsTest& t) { t.write("back/a.png"); }, "back/a.png"},
        {"a folder made, the file in it", [](FileLookupsTest&) {}, "new/a.png", "",
         [](FileLookupsTest& t) { t.write("back/new/a.png"); }, "back/new/a.png"},
        {"the folder it lies in renamed", [](FileLookupsTest& t) { t.write("back/deep/er/a.png"); }, "deep/er/a.png",
         "back/deep/er/a.png", [](FileLookupsTest& t) { fs::rename(t.at("back/deep/er"), t.at("back/deep/or")); }, ""},
        {"a folder further up renamed", [](FileLookupsTest& t) { t.write("back/deep/er/a.png"); }, "deep/er/a.png",
         "back/deep/er/a.png", [](FileLookupsTest& t) { fs::rename(t.at("back/deep"), t.at("back/shallow")); }, ""},
        {"the file replaced by a folder", [](FileLookupsTest& t) { t.write("back/a.png"); }, "a.png", "back/a.png",
         [](FileLookupsTest& t) {
             fs::remove(t.at("back/a.png"));
             fs::create_directories(t.at("back/a.png"));
         },
         ""},
        {"a file where a folder on the way was", [](FileLookupsTest&) {}, "deep/er/a.png", "",
         [](FileLookupsTest& t) {
             fs::remove_all(t.at("back/deep"));
             t.write("back/deep");
             t.write("front/deep/er/a.png");
         },
         "front/deep/er/a.png"},
        // Links to a folder nothing else watches.
        {"a link's target removed",
         [](FileLookupsTest& t) {
             t.writeElsewhere("target.png");
             fs::create_symlink(t.elsewhere("target.png"), t.at("back/a.png"));
         },
         "a.png", "back/a.png", [](FileLookupsTest& t) { fs::remove(t.elsewhere("target.png")); }, ""},
        {"a linked folder's target renamed",
         [](FileLookupsTest& t) {
             t.writeElsewhere("er/a.png");
             fs::create_directory_symlink(t.elsewhere(""), t.at("front/linked"));
         },
         "linked/er/a.png", "front/linked/er/a.png",
         [](FileLookupsTest& t) { fs::rename(t.elsewhere("er"), t.elsewhere("or")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::remove_all(elsewhere(""));
        fs::create_directories(dir + "/front");
        fs::create_directories(dir + "/back/deep/er");
        c.before(*this);
        const std::string first = *c.first ? at(c.first) : "";
        const std::string then = *c.then ? at(c.then) : "";
        ASSERT_EQ(files()->fullPathForFilename(c.name), first);
        ASSERT_EQ(files()->fullPathForFilename(c.name), first) << "asked again, nothing changed";
        c.change(*this);
        EXPECT_EQ(files()->fullPathForFilename(c.name), then);
        EXPECT_EQ(files()->isFileExist(c.name), !then.empty());
    }
}

TEST_F(FileLookupsTest, ALookupRepeatedOverUnchangedFoldersAsksTheFileSystemNothing) {
    for (const char* name : {"back/a.png", "back/b.png", "front/c.png", "back/deep/er/d.png"}) write(name);
    const char* names[] = {"a.png", "b.png", "c.png", "deep/er/d.png", "missing.png", "deep/missing.png"};
    EXPECT_TRUE(onceWithFoldersQuiet([&] {
        for (const char* name : names) files()->fullPathForFilename(name);
        const uint64_t asked = files()->fileSystemLookups();
        for (int round = 0; round < 3; ++round)
            for (const char* name : names) files()->fullPathForFilename(name);
        return files()->fileSystemLookups() == asked;
    }));

    // A change anywhere on the way: asked again, and found as it is now.
    const uint64_t asked = files()->fileSystemLookups();
    write("front/b.png");
    EXPECT_EQ(files()->fullPathForFilename("b.png"), at("front/b.png"));
    EXPECT_GT(files()->fileSystemLookups(), asked);
    EXPECT_EQ(files()->fullPathForFilename("a.png"), at("back/a.png"));
}

TEST_F(FileLookupsTest, AnImagesSizeIsReadAgainOnceTheFileIsWritten) {
    write("back/a.png", pngHead(10, 20));
    int width = 0, height = 0;
    EXPECT_TRUE(onceWithFoldersQuiet([&] {
        EXPECT_TRUE(readPngSize(at("back/a.png"), width, height));
        const uint64_t asked = files()->fileSystemLookups();
        EXPECT_TRUE(readPngSize(at("back/a.png"), width, height));
        return files()->fileSystemLookups() == asked;
    })) << "kept while the file stays as it is";
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 20);

    // Written in place (same name, same length): read as it is now.
    write("back/a.png", pngHead(30, 40));
    ASSERT_TRUE(readPngSize(at("back/a.png"), width, height));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 40);
    write("back/a.png", "not an image at all, but long enough");
    EXPECT_FALSE(readPngSize(at("back/a.png"), width, height));
}

TEST_F(FileLookupsTest, ABatchSeesWhatChangedBeforeItBegan) {
    write("back/a.png");
    {
        const FileLookups::Batch earlier;
        ASSERT_EQ(files()->fullPathForFilename("a.png"), at("back/a.png"));
    }
    fs::remove(at("back/a.png"));
    write("front/a.png");
    const FileLookups::Batch batch;
    EXPECT_EQ(files()->fullPathForFilename("a.png"), at("front/a.png"));
    EXPECT_EQ(files()->fullPathForFilename("a.png"), at("front/a.png"));
}

TEST_F(FileLookupsTest, EachWayOfSearchingKeepsItsOwnAnswers) {
    write("front/a.png");
    write("back/a.png");
    FileUtils copy = *files();  // as the read-ahead thread takes one: the same way, shared answers
    FileUtils backOnly = *files();
    EXPECT_EQ(backOnly.fullPathForFilename("a.png"), at("front/a.png"));
    backOnly.setSearchPaths({"back"});
    for (int round = 0; round < 2; ++round) {  // found, then remembered
        SCOPED_TRACE(round);
        EXPECT_EQ(files()->fullPathForFilename("a.png"), at("front/a.png"));
        EXPECT_EQ(copy.fullPathForFilename("a.png"), at("front/a.png"));
        EXPECT_EQ(backOnly.fullPathForFilename("a.png"), at("back/a.png"));
    }
    copy.setResourceRoot(at("back"));
    EXPECT_EQ(copy.fullPathForFilename("a.png"), at("back/a.png")) << "under the new root, no search path matching";
    EXPECT_EQ(files()->fullPathForFilename("a.png"), at("front/a.png"));
}
