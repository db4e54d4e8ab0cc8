// The committed art through the engine itself: every scene file the art build writes reads
// without a warning and has its animations, and each girl, drawn by the SDL renderer,
// shows every item of every category on herself, inside her own outline, and earrings, lenses
// and glasses where her ears and eyes are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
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

// Bursts the game only ever resets die out by themselves; trails emit until stopped.
TEST_F(ArtTest, ParticleFilesReadAndBurstsEnd) {
    struct Case {
        const char* file;
        bool burst;
    };
    const Case cases[] = {{"particles/playHeart.plist", false},     {"particles/moveParticle.plist", false},
                          {"particles/click_1.plist", true},        {"particles/click.plist", true},
                          {"particles/bubbleOnStart1.plist", true}, {"particles/dryerComplete.plist", true},
                          {"particles/bubble.plist", true},         {"particles/endScene.plist", true},
                          {"particles/dressSparkle.plist", true},   {"particles/complition.plist", true},
                          {"particles/explosion_0.plist", true}};
    for (const Case& c : cases) {
        warnings.clear();
        ParticleSystem* ps = ParticleSystem::create(c.file);
        EXPECT_EQ(ps->getError(), "") << c.file;
        EXPECT_NE(ps->getTexture(), nullptr) << c.file;
        EXPECT_TRUE(warnings.empty()) << c.file << ": " << (warnings.empty() ? "" : warnings.front());
        ps->setPosition({320, 480});
        scene->addChild(ps);
        ps->resetSystem();
        frames(30);
        EXPECT_GT(ps->getParticleCount(), 0u) << c.file << " emits nothing";
        frames(60 * 5);
        if (c.burst) {
            EXPECT_FALSE(ps->isActive()) << c.file << " still emits 5 s after a reset";
            EXPECT_EQ(ps->getParticleCount(), 0u) << c.file;
        } else {
            EXPECT_TRUE(ps->isActive()) << c.file << ": a trail stopped by itself";
        }
        ps->removeFromParent();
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

// Pixels that differ between two drawings, the box around them and their centre (design
// units), and how close they come to one point.
struct Diff {
    int count = 0;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    double sumX = 0, sumY = 0;
    float nearest = 1e9f;  // distance from `to` to the nearest differing pixel
    float centreX() const { return count ? static_cast<float>(sumX / count) : 0; }
    float centreY() const { return count ? static_cast<float>(sumY / count) : 0; }
};

// Only pixels with fromX <= x < toX count (one side of a girl).
Diff difference(const salon_test::Image& a, const salon_test::Image& b, float fromX = -1e9f, float toX = 1e9f,
                Vec2 to = {}) {
    Diff d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (salon_test::near(a.at(x, y), b.at(x, y), 6)) continue;
            const float dx = x * 640.0f / a.width, dy = 960.0f - y * 960.0f / a.height;
            if (dx < fromX || dx >= toX) continue;
            ++d.count;
            d.minX = std::min(d.minX, dx), d.maxX = std::max(d.maxX, dx);
            d.minY = std::min(d.minY, dy), d.maxY = std::max(d.maxY, dy);
            d.sumX += dx, d.sumY += dy;
            d.nearest = std::min(d.nearest, std::hypot(dx - to.x, dy - to.y));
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

// The girls' landmarks on their 400 x 480 canvas (y down), as the items are drawn to them
// (tools/assets/body.py; docs/art.md lists them).
constexpr float kCanvasW = 400, kCanvasH = 480;
constexpr Vec2 kEyes[2] = {{160, 190}, {240, 190}};
constexpr Vec2 kEyeRadii = {21, 25};
constexpr Vec2 kEarlobes[2] = {{107, 210}, {293, 210}};

// Earrings hang from the earlobes (not floating in the hair beside them); a coloured lens
// stays inside the eye it tints, centred on it; glasses' lenses are centred on the eyes.
TEST_F(ArtTest, EarringsHangFromTheEarlobesAndLensesSitOnTheEyes) {
    scene->addChild(LayerColor::create({40, 200, 120, 255}));
    const Vec2 at = {320, 100};  // the character's root: the middle of her waist
    auto world = [&](Vec2 canvas) { return Vec2{at.x - kCanvasW / 2 + canvas.x, at.y + kCanvasH - canvas.y}; };
    enum class Check { Earring, Lens, Glasses };
    const struct {
        const char* target;
        const char* folder;
        const char* file;
        Check check;
    } cases[] = {{"MainB/earingB/Sprite_3", "dressUp/item_1/", "DressUp", Check::Earring},
                 {"MainB/lenzB/lens", "MakeUpG1/item_3/", "Makeup", Check::Lens},
                 {"MainB/glassessB/Sprite_4", "dressUp/item_2/", "DressUp", Check::Glasses}};
    for (int girl = 1; girl <= 2; ++girl) {
        for (const auto& c : cases) {
            const std::string file = "Char_g" + std::to_string(girl) + c.file + ".csb";
            Node* character = SceneReader::createNode(file);
            ASSERT_NE(character, nullptr);
            character->setPosition(at);
            scene->addChild(character);
            auto* targetNode = static_cast<Sprite*>(character->findPath(c.target));
            ASSERT_NE(targetNode, nullptr) << file << ": " << c.target;
            targetNode->setVisible(false);
            const salon_test::Image bare = draw();
            for (int i = 0; i < 12; ++i) {
                const std::string item = std::string(c.folder) + std::to_string(i) + ".png";
                ASSERT_TRUE(targetNode->setTexture(item)) << item;
                targetNode->setVisible(true);
                const salon_test::Image dressed = draw();
                for (int side = 0; side < 2; ++side) {
                    const float from = side == 0 ? -1e9f : at.x, to = side == 0 ? at.x : 1e9f;
                    const std::string what = "girl " + std::to_string(girl) + ": " + item + (side ? " right" : " left");
                    if (c.check == Check::Earring) {
                        const Vec2 lobe = world(kEarlobes[side]);
                        const Diff d = difference(bare, dressed, from, to, lobe);
                        EXPECT_LE(d.nearest, 4.0f) << what << " does not touch the earlobe";
                        EXPECT_LE(d.maxY, lobe.y + 8) << what << " reaches above the earlobe";
                    } else {
                        const Vec2 eye = world(kEyes[side]);
                        const Diff d = difference(bare, dressed, from, to);
                        ASSERT_GT(d.count, 40) << what << " does not show";
                        const float tolerance = c.check == Check::Lens ? 3.0f : 4.0f;
                        EXPECT_NEAR(d.centreX(), eye.x, tolerance) << what;
                        EXPECT_NEAR(d.centreY(), eye.y, tolerance) << what;
                        if (c.check == Check::Lens) {  // a tint, not a bigger eye
                            EXPECT_GE(d.minX, eye.x - kEyeRadii.x - 1) << what;
                            EXPECT_LE(d.maxX, eye.x + kEyeRadii.x + 1) << what;
                            EXPECT_GE(d.minY, eye.y - kEyeRadii.y - 1) << what;
                            EXPECT_LE(d.maxY, eye.y + kEyeRadii.y + 1) << what;
                        }
                    }
                }
            }
            character->removeFromParent();
        }
    }
}

// What is painted on her skin (the face layer's cheeks and marks, every blush, every eye
// shadow) stays inside her face's outline, so nothing shows beside her jaw when a hairstyle
// leaves it bare (a bun, a ponytail). Drawn with no hair at all, the worst case of any style.
TEST_F(ArtTest, FaceArtStaysInsideHerFaceOutline) {
    scene->addChild(LayerColor::create({40, 200, 120, 255}));
    const Vec2 at = {320, 100};
    // The head's outline is close to this ellipse on the canvas (centre, radii; y down).
    constexpr Vec2 kHead = {200, 168}, kHeadRadii = {92, 100};
    auto insideHead = [&](float x, float y) {
        const float cx = x - (at.x - kCanvasW / 2), cy = (at.y + kCanvasH) - y;  // back to the canvas
        const float dx = (cx - kHead.x) / (kHeadRadii.x + 2), dy = (cy - kHead.y) / (kHeadRadii.y + 2);
        return dx * dx + dy * dy <= 1;
    };
    auto outside = [&](const salon_test::Image& a, const salon_test::Image& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (!salon_test::near(a.at(x, y), b.at(x, y), 6) && !insideHead(x * 640.0f / a.width, 960.0f - y * 960.0f / a.height))
                    ++n;
        return n;
    };
    for (int girl = 1; girl <= 2; ++girl) {
        const std::string file = "Char_g" + std::to_string(girl) + "Makeup.csb";
        Node* character = SceneReader::createNode(file);
        ASSERT_NE(character, nullptr);
        character->setPosition(at);
        scene->addChild(character);
        character->findPath("MainB/hairB")->setVisible(false);
        Node* face = character->findPath("MainB/face");
        face->setVisible(false);
        const salon_test::Image noFace = draw();
        face->setVisible(true);
        const salon_test::Image bare = draw();
        EXPECT_EQ(outside(noFace, bare), 0) << "girl " << girl << ": her face layer reaches past her outline";
        for (const auto& [target, folder] : {std::pair{"MainB/blushB/blush", "MakeUpG1/item_1/"},
                                             std::pair{"MainB/EyeShadeB/eyeshade", "MakeUpG1/item_2/"}}) {
            auto* sprite = static_cast<Sprite*>(character->findPath(target));
            ASSERT_NE(sprite, nullptr) << target;
            for (int i = 0; i < 12; ++i) {
                const std::string item = std::string(folder) + std::to_string(i) + ".png";
                ASSERT_TRUE(sprite->setTexture(item)) << item;
                sprite->setVisible(true);
                EXPECT_EQ(outside(bare, draw()), 0) << "girl " << girl << ": " << item << " reaches past her face";
            }
            sprite->setVisible(false);
        }
        character->removeFromParent();
    }
}

}  // namespace
