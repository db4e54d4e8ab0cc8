// The committed art through the engine itself: every scene file the art build writes reads
// without a warning and has its animations, and each girl, drawn by the SDL renderer,
// shows every item of every category on herself, inside her own outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/app/SearchPaths.h"

using namespace eng;

namespace {

class ArtTest : public salon_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(std::string(SALON_SOURCE_DIR) + "/resources");
        for (const char* path : kGameSearchPaths) files->addSearchPath(path);
        setLogHook([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) warnings.push_back(line);
        });
    }
    std::vector<std::string> warnings;
};

struct FileCase {
    const char* file;
    std::vector<const char*> animations;
};

const FileCase kFiles[] = {
    {"Main.csb", {"title", "ani1"}},
    {"Char_G1_Main.csb", {"ani1", "Breathanim"}},
    {"Char_G2_Mian.csb", {"breath"}},
    {"Selection.csb", {"next"}},
    {"LevelSelection.csb", {"ani2", "ani1"}},
    {"LevelSelectionG2.csb", {"ani2", "ani1"}},
    {"mainAdPort.csb", {"adIncoming", "adOutGoing", "policyInComing", "policyOutGoing"}},
    {"exitMenu.csb", {"exitIn", "exitOut"}},
    {"exitMenuPort.csb", {"exitIn", "exitOut"}},
    {"Char_g1HairSpa.csb", {"anim1"}},
    {"Char_g2HairSpa.csb", {"anim1"}},
    {"Char_g1HairStyle.csb", {"anim1"}},
    {"Char_g2HairStyle.csb", {"anim1"}},
    {"Char_g1Makeup.csb", {"anim1"}},
    {"Char_g2Makeup.csb", {"anim1"}},
    {"Char_g1DressUp.csb", {"anim1"}},
    {"Char_g2DressUp.csb", {"anim1"}},
};

TEST_F(ArtTest, EverySceneFileReadsCleanly) {
    for (const FileCase& c : kFiles) {
        warnings.clear();
        SceneFile f = SceneReader::load(c.file);
        EXPECT_TRUE(f.ok()) << c.file << ": " << f.error;
        EXPECT_TRUE(warnings.empty()) << c.file << ": " << (warnings.empty() ? "" : warnings.front());
        for (const char* a : c.animations) EXPECT_TRUE(f.timeline->hasAnimation(a)) << c.file << ": " << a;
    }
}

struct Category {
    const char* target;  // path under the character's root
    const char* folder;
    const char* file;    // the character file of the activity that applies it
};

const Category kCategories[] = {
    {"MainB/hairB/hair", "HairStyles/item_0/", "HairStyle"},
    {"MainB/lipB/lip", "MakeUpG1/item_0/", "Makeup"},
    {"MainB/blushB/blush", "MakeUpG1/item_1/", "Makeup"},
    {"MainB/EyeShadeB/eyeshade", "MakeUpG1/item_2/", "Makeup"},
    {"MainB/lenzB/lens", "MakeUpG1/item_3/", "Makeup"},
    {"MainB/neclesB/Sprite_6", "dressUp/item_0/", "DressUp"},
    {"MainB/earingB/Sprite_3", "dressUp/item_1/", "DressUp"},
    {"MainB/glassessB/Sprite_4", "dressUp/item_2/", "DressUp"},
    {"MainB/capB/Sprite_2", "dressUp/item_3/", "DressUp"},
};

// Pixels that differ between two drawings, and the box around them (design units).
struct Diff {
    int count = 0;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Diff difference(const salon_test::Image& a, const salon_test::Image& b) {
    Diff d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (salon_test::near(a.at(x, y), b.at(x, y), 6)) continue;
            ++d.count;
            const float dx = x * 640.0f / a.width, dy = 960.0f - y * 960.0f / a.height;
            d.minX = std::min(d.minX, dx), d.maxX = std::max(d.maxX, dx);
            d.minY = std::min(d.minY, dy), d.maxY = std::max(d.maxY, dy);
        }
    }
    return d;
}

// Each item, put on its target as the activity puts it there, changes what is drawn (it is
// not hidden behind another layer) and only inside the girl's canvas.
TEST_F(ArtTest, EveryItemShowsOnBothGirlsInsideHerOutline) {
    scene->addChild(LayerColor::create({40, 200, 120, 255}));  // a colour no art uses
    for (int girl = 1; girl <= 2; ++girl) {
        for (const Category& c : kCategories) {
            const std::string file = "Char_g" + std::to_string(girl) + c.file + ".csb";
            Node* character = SceneReader::createNode(file);
            ASSERT_NE(character, nullptr);
            character->setPosition({320, 100});
            scene->addChild(character);
            const Rect outline = character->getBoundingBox();
            auto* targetNode = static_cast<Sprite*>(character->findPath(c.target));
            ASSERT_NE(targetNode, nullptr) << file << ": " << c.target;
            if (std::string(c.file) == "HairStyle") {
                // drying is over: only the style shows, as at the end of the activity
                for (const char* wet : {"MainB/hairB/h1", "MainB/hairB/h2", "MainB/hairB/h3", "MainB/hairB/strightHair"})
                    character->findPath(wet)->setVisible(false);
            }
            targetNode->setVisible(false);
            const salon_test::Image bare = draw();
            for (int i = 0; i < 12; ++i) {
                const std::string item = std::string(c.folder) + std::to_string(i) + ".png";
                ASSERT_TRUE(targetNode->setTexture(item)) << item;
                targetNode->setVisible(true);
                if (std::string(c.file) == "HairStyle") targetNode->setPosition({37, -274});
                const Diff d = difference(bare, draw());
                EXPECT_GT(d.count, 40) << "girl " << girl << ": " << item << " does not show";
                EXPECT_GE(d.minX, outline.getMinX() - 1) << "girl " << girl << ": " << item;
                EXPECT_LE(d.maxX, outline.getMaxX() + 1) << "girl " << girl << ": " << item;
                EXPECT_GE(d.minY, outline.getMinY() - 1) << "girl " << girl << ": " << item;
                EXPECT_LE(d.maxY, outline.getMaxY() + 1) << "girl " << girl << ": " << item;
            }
            character->removeFromParent();
        }
    }
}

}  // namespace
