// The host stand-in's gallery: "savePhoto" copies the game's picture into the gallery folder,
// one new file per photo, and the trace says where; without a picture it copies nothing. A
// photo is whole or absent, and the photos of earlier runs are kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "host/standin/HostStandIn.h"
#include "host/record/Trace.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// so a missing photo fails the comparison.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HostStandInGallery : public ::testing::Test {
  protected:
    // The gallery folder is not created here, so a test starts without one. The process id keeps
    // parallel test processes apart; tests in one process reuse the path, hence the removal first.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("salon-stand-in-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        eng::FileUtils::getInstance()->setWritablePath((dir / "data").string());
        ASSERT_TRUE(trace.open((dir / "trace.jsonl").string()));
    }
    void TearDown() override {
        // The trace file lies inside the folder, so it is closed before the folder is removed.
        trace.close();
        eng::Director::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next message. Each call replaces the previous picture.
    void writePicture(const std::string& bytes) { std::ofstream(dir / "data" / "GalleryImageName.png") << bytes; }

    std::vector<std::string> galleryFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code, a missing gallery folder yields no entries instead of throwing.
        for (const auto& entry : fs::directory_iterator(dir / "gallery", ec)) names.push_back(entry.path().filename());
        // A folder is listed in no fixed order. The sort is by text: photo-10.png would come
        // before photo-2.png.
        std::sort(names.begin(), names.end());
        return names;
    }
    host::HostStandIn::Config galleryConfig() const {
        host::HostStandIn::Config config;
        config.galleryDir = (dir / "gallery").string();
        return config;
    }

    fs::path dir;
    host::Trace trace;
};

TEST_F(HostStandInGallery, EachSavedPhotoIsANewCopyAndTheTraceSaysWhere) {
    host::HostStandIn::Config config;
    config.galleryDir = (dir / "gallery").string();
    host::HostStandIn standIn(config, &trace);
    SendMessageWithParams(message::kSavePhoto, nullptr);
    EXPECT_TRUE(standIn.gallery().empty()) << "no picture yet";

    writePicture("first");
    SendMessageWithParams(message::kSavePhoto, nullptr);
    // Overwrites the source of the first photo; a gallery that only pointed at it would now read
    // "second" twice.
    writePicture("second");
    SendMessageWithParams(message::kSavePhoto, nullptr);
    trace.close();

    ASSERT_EQ(standIn.gallery().size(), 2u);
    EXPECT_EQ(contents(standIn.gallery()[0]), "first");
    EXPECT_EQ(contents(standIn.gallery()[1]), "second");
    EXPECT_EQ(fs::path(standIn.gallery()[1]).parent_path(), dir / "gallery");
    const std::string traced = contents(dir / "trace.jsonl");
    EXPECT_NE(traced.find("savePhoto: no picture at " + (dir / "data" / "GalleryImageName.png").string()),
              std::string::npos)
        << traced;
    for (const std::string& copy : standIn.gallery())
        EXPECT_NE(traced.find("savePhoto: " + copy), std::string::npos) << traced;
}

TEST_F(HostStandInGallery, ASecondRunNumbersOnAndKeepsTheFirstRunsPhotos) {
    {
        host::HostStandIn first(galleryConfig(), &trace);
        writePicture("run 1, photo 1");
        SendMessageWithParams(message::kSavePhoto, nullptr);
        writePicture("run 1, photo 2");
        SendMessageWithParams(message::kSavePhoto, nullptr);
    }
    // A photo saved by hand (or by a later version) with a higher number, and names that only
    // look like photos: the count goes on from the highest real one.
    std::ofstream(dir / "gallery" / "photo-7.png") << "kept";
    std::ofstream(dir / "gallery" / "photo-x.png") << "not a number";
    std::ofstream(dir / "gallery" / "photo-99.jpg") << "not a png";
    host::HostStandIn second(galleryConfig(), &trace);
    writePicture("run 2, photo 1");
    SendMessageWithParams(message::kSavePhoto, nullptr);

    EXPECT_EQ(galleryFiles(),
              (std::vector<std::string>{"photo-1.png", "photo-2.png", "photo-7.png", "photo-8.png", "photo-99.jpg",
                                        "photo-x.png"}));
    EXPECT_EQ(contents(dir / "gallery" / "photo-1.png"), "run 1, photo 1");
    EXPECT_EQ(contents(dir / "gallery" / "photo-2.png"), "run 1, photo 2");
    EXPECT_EQ(contents(dir / "gallery" / "photo-8.png"), "run 2, photo 1");
}

TEST_F(HostStandInGallery, AKillDuringTheCopyLeavesNoPartialPhotoAndTheNextRunTidiesUp) {
    const std::string picture(64 * 1024, 'p');
    writePicture(picture);
    // The block runs in a child process. SIGKILL cannot be caught, so no destructor or exit
    // handler tidies up there, and this process finds on disk just what the interrupted copy left.
    EXPECT_EXIT(
        {
            host::HostStandIn::Config config = galleryConfig();
            config.halfCopied = [] { ::raise(SIGKILL); };
            host::HostStandIn dying(config, nullptr);
            SendMessageWithParams(message::kSavePhoto, nullptr);
            std::exit(0);  // not reached: the copy stops the process midway
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(galleryFiles(), std::vector<std::string>{"photo-1.png.tmp"}) << "only the unfinished copy";

    // Construction alone must remove the leftover, since the gallery is checked before any message
    // is sent. The unfinished copy uses up no number: the next photo is photo-1.png again.
    host::HostStandIn next(galleryConfig(), &trace);
    EXPECT_TRUE(galleryFiles().empty()) << "the start-up removes the cut-short copy";
    SendMessageWithParams(message::kSavePhoto, nullptr);
    EXPECT_EQ(galleryFiles(), std::vector<std::string>{"photo-1.png"});
    EXPECT_EQ(contents(dir / "gallery" / "photo-1.png"), picture);
}

}  // namespace
