// The host stand-in's gallery: "savePhoto" copies the game's picture into the gallery folder,
// one new file per photo, and the trace says where; without a picture it copies nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "host/HostStandIn.h"
#include "host/Trace.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HostStandInGallery : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("salon-stand-in-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        eng::FileUtils::getInstance()->setWritablePath((dir / "data").string());
        ASSERT_TRUE(trace.open((dir / "trace.jsonl").string()));
    }
    void TearDown() override {
        trace.close();
        eng::Director::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void writePicture(const std::string& bytes) { std::ofstream(dir / "data" / "GalleryImageName.png") << bytes; }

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

}  // namespace
