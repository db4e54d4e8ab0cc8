// `salon --check-assets` on a copy of the game's resources with one name broken at a time:
// every scene's table reaches the check, the exit dialogs' files included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PngFixtures.h"
#include "engine/services/FileUtils.h"
#include "host/check/AssetCheck.h"

namespace fs = std::filesystem;

namespace {

// One text edit in one scene file, and the line it must bring out. The label becomes part of the
// test's name, so it keeps to letters, digits and underscores and must be unique.
struct Breakage {
    const char* label;
    const char* file;  ///< under resources/scenes/
    const char* from;  ///< the first occurrence of this text is replaced
    const char* to;
    const char* reported;  ///< the line the check prints
};

// The search texts include the closing quote, so "yes" cannot match a longer name that begins the
// same way. The reported line gives the scene, then the full node path or animation, then the
// file. The scene need not be named like the file: exitMenuPort.csb is reported under exitMenu.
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
    {"hair_spa_shower", "HairSpaG2.csb", "\"name\": \"shower_w\"", "\"name\": \"shower_x\"",
     "missing in GamePlaySceneHairSpaG2: animation shower_w in HairSpaG2.csb"},
    {"dress_up_camera", "DressUpG2.csb", "\"name\": \"capture_0\"", "\"name\": \"capture_1\"",
     "missing in GamePlaySceneDressUpG2: node capture_0 in DressUpG2.csb"},
    {"dress_up_cap_target", "Char_g1DressUp.csb", "\"name\": \"Sprite_2\"", "\"name\": \"Sprite_9\"",
     "missing in GamePlaySceneDressUp: node MainB/capB/Sprite_2 in Char_g1DressUp.csb"},
};

// Gives each test its own full copy of the resources, so the damage never touches the source tree
// or another test.
class AssetCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy = fs::temp_directory_path() / ("salon-assets-" + std::to_string(::getpid()));
        // A folder left by an earlier run with the same process id would make the copy below throw
        // on the files already there.
        fs::remove_all(copy);
        fs::copy(fs::path(SALON_SOURCE_DIR) / "resources", copy, fs::copy_options::recursive);
    }
    void TearDown() override {
        // The file utilities outlive the test, so their search paths are emptied before the copy
        // they may point into is deleted.
        eng::FileUtils::getInstance()->setSearchPaths({});
        std::error_code ec;
        // With an error code the removal does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(copy, ec);
    }
    void replaceOnce(const Breakage& b) {
        const fs::path path = copy / "scenes" / b.file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(b.from);
        // A fatal check in a helper leaves only the helper. The test goes on with the file
        // unchanged, and its expected exit code of 1 then fails as well.
        ASSERT_NE(at, std::string::npos) << b.from << " in " << b.file;
        s.replace(at, std::string(b.from).size(), b.to);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the check reads it.
        std::ofstream(path, std::ios::trunc) << s;
    }
    /// The exit code and what the check printed.
    int check(std::string& printed) {
        ::testing::internal::CaptureStdout();
        // Printed text is caught only between the two capture calls, so the check has to run
        // between them, and the capture is ended before returning.
        const int code = host::checkAssets(copy.string());
        printed = ::testing::internal::GetCapturedStdout();
        return code;
    }
    fs::path copy;
};

}  // namespace

// The starting point for the damage tests: with the untouched copy at zero, a single reported
// fault can only come from the edit.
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
    // The count shows that one broken name gives one report and no follow-up errors. The colon and
    // space before the digit keep 11 or 21 from matching.
    EXPECT_NE(printed.find(": 1 missing"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Names, AssetCheckBreakage, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& info) {
                             // Names each test by its label instead of its index, so a failure
                             // tells which row it was.
                             return std::string(info.param.label);
                         });

// Images that pass a look at their header: a valid 16384 x 16384 picture (1 GiB decoded) in
// place of a scene file's background, and images whose data stops halfway, one named in a
// scene's table and one only in a scene file.
struct ImageDamage {
    const char* label;
    const char* image;  ///< under resources/
    bool oversized;     ///< else cut to half its size
    const char* reported;
};

// COPY stands for the folder of the copied resources, whose path is known only at run time. The
// oversized picture is reported through the scene file that uses it, the cut ones as images of the
// scene itself.
const ImageDamage kImageDamages[] = {
    {"oversized_background", "misc/bg/main.png", true,
     "damaged in MainMenu: an image of scene file Main.csb: texture \"COPY/misc/bg/main.png\": 16384 x 16384 pixels"},
    {"cut_short_background", "misc/bg/vanity.png", false,
     "damaged in GamePlaySceneHairStyle: image COPY/misc/bg/vanity.png: png \"COPY/misc/bg/vanity.png\""},
    {"cut_short_item", "misc/dressUp/item_0/3.png", false,
     "damaged in GamePlaySceneDressUp: image COPY/misc/dressUp/item_0/3.png: png \"COPY/misc/dressUp/item_0/3.png\""},
};

class AssetCheckImageDamage : public AssetCheckTest, public ::testing::WithParamInterface<ImageDamage> {};

TEST_P(AssetCheckImageDamage, ADamagedImageIsReportedByNameAndFails) {
    const ImageDamage& d = GetParam();
    const fs::path target = copy / d.image;
    if (d.oversized) {
        ASSERT_TRUE(salon_test::writeBlankPng(target.string(), 16384, 16384));
    } else {
        // The whole image is read from the source tree and the copy is overwritten with its first
        // half, so reading and writing never meet in one file.
        const fs::path whole = fs::path(SALON_SOURCE_DIR) / "resources" / d.image;
        ASSERT_TRUE(salon_test::writeCutShortCopy(whole.string(), target.string(), fs::file_size(whole) / 2));
    }
    std::string printed;
    EXPECT_EQ(check(printed), 1);
    std::string reported = d.reported;
    // Repeats until no COPY is left, since a line can hold it more than once: the row for
    // vanity.png has it twice.
    for (size_t at; (at = reported.find("COPY")) != std::string::npos;) reported.replace(at, 4, copy.string());
    EXPECT_NE(printed.find(reported), std::string::npos) << printed;
    // Damage has its own count: the file is there, so nothing is missing, yet the exit code is 1
    // all the same.
    EXPECT_NE(printed.find(": 0 missing, 1 damaged"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Images, AssetCheckImageDamage, ::testing::ValuesIn(kImageDamages),
                         [](const ::testing::TestParamInfo<ImageDamage>& info) {
                             return std::string(info.param.label);
                         });
