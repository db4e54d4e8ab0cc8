// `salon --check-assets` on a copy of the game's resources with one name broken at a time:
// every scene's table reaches the check, the exit dialogs' files included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/FileUtils.h"
#include "host/AssetCheck.h"

namespace fs = std::filesystem;

namespace {

struct Breakage {
    const char* label;
    const char* file;  ///< under resources/scenes/
    const char* from;  ///< the first occurrence of this text is replaced
    const char* to;
    const char* reported;  ///< the line the check prints
};

const Breakage kBreakages[] = {
    {"exit_dialog_yes", "exitMenu.csb", "\"name\": \"yes\"", "\"name\": \"yes2\"",
     "missing in exitMenu: node text/yes in exitMenu.csb"},
    {"exit_dialog_in", "exitMenu.csb", "\"name\": \"exitIn\"", "\"name\": \"exitInto\"",
     "missing in exitMenu: animation exitIn in exitMenu.csb"},
    {"promotion_dialog_icon", "exitMenuPort.csb", "\"name\": \"exitAd_1\"",
     "\"name\": \"exitAd_9\"", "missing in exitMenu: node text/exitAd_1 in exitMenuPort.csb"},
    {"main_menu_girl", "Main.csb", "\"name\": \"Girl2\"", "\"name\": \"Girl3\"",
     "missing in MainMenu: node Girl2 in Main.csb"},
    {"girl_selection_home", "Selection.csb", "\"name\": \"left\"", "\"name\": \"lft\"",
     "missing in GamePlaySceneSelection: node left in Selection.csb"},
    {"placeholder_idle", "ComingSoon.csb", "\"name\": \"idle\"", "\"name\": \"idling\"",
     "missing in ComingSoon: animation idle in ComingSoon.csb"},
    {"dress_up_camera", "DressUpG2.csb", "\"name\": \"capture_0\"", "\"name\": \"capture_1\"",
     "missing in GamePlaySceneDressUpG2: node capture_0 in DressUpG2.csb"},
    {"dress_up_cap_target", "Char_g1DressUp.csb", "\"name\": \"Sprite_2\"", "\"name\": \"Sprite_9\"",
     "missing in GamePlaySceneDressUp: node MainB/capB/Sprite_2 in Char_g1DressUp.csb"},
};

class AssetCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy = fs::temp_directory_path() / ("salon-assets-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(fs::path(SALON_SOURCE_DIR) / "resources", copy, fs::copy_options::recursive);
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setSearchPaths({});
        std::error_code ec;
        fs::remove_all(copy, ec);
    }
    void replaceOnce(const Breakage& b) {
        const fs::path path = copy / "scenes" / b.file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(b.from);
        ASSERT_NE(at, std::string::npos) << b.from << " in " << b.file;
        s.replace(at, std::string(b.from).size(), b.to);
        std::ofstream(path, std::ios::trunc) << s;
    }
    /// The exit code and what the check printed.
    int check(std::string& printed) {
        ::testing::internal::CaptureStdout();
        const int code = host::checkAssets(copy.string());
        printed = ::testing::internal::GetCapturedStdout();
        return code;
    }
    fs::path copy;
};

}  // namespace

TEST_F(AssetCheckTest, TheGamesResourcesPass) {
    std::string printed;
    EXPECT_EQ(check(printed), 0) << printed;
    EXPECT_EQ(printed.find("missing in"), std::string::npos) << printed;
}

class AssetCheckBreakage : public AssetCheckTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(AssetCheckBreakage, OneBrokenNameIsReportedAndFails) {
    replaceOnce(GetParam());
    std::string printed;
    EXPECT_EQ(check(printed), 1);
    EXPECT_NE(printed.find(GetParam().reported), std::string::npos) << printed;
    EXPECT_NE(printed.find(": 1 missing"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Names, AssetCheckBreakage, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& info) {
                             return std::string(info.param.label);
                         });
