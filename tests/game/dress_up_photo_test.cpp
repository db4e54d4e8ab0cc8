// The dress-up photo, drawn by the real software renderer: the picture file, what it shows,
// the banner squeeze around it, a capture that fails, and several photos in a row.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DrawnGirl.h"
#include "GameTest.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenefile/SceneLookup.h"
#include "game/scenes/activities/DressUp.h"

using namespace salon_test;

namespace {

using Names = DressUp::Names;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// The colour at a design-space point (origin bottom-left) of a 640 x 960 picture.
    eng::Color4B at(eng::Vec2 p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const uint8_t* c = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {c[0], c[1], c[2], c[3]};
    }
};

int distance(eng::Color4B a, eng::Color4B b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// How much two pictures differ, on average, over a node's box as drawn.
double change(const Picture& a, const Picture& b, const eng::Node* n) {
    const eng::Vec2 lo = n->convertToWorldSpace({0, 0});
    const eng::Vec2 hi = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(std::max(0.0f, lo.y)); y < static_cast<int>(std::min(959.0f, hi.y)); ++y)
        for (int x = static_cast<int>(std::max(0.0f, lo.x)); x < static_cast<int>(std::min(639.0f, hi.x)); ++x) {
            sum += distance(a.at({static_cast<float>(x), static_cast<float>(y)}),
                            b.at({static_cast<float>(x), static_cast<float>(y)}));
            ++count;
        }
    return count ? sum / count : 0;
}

/// Pixels of two whole pictures whose colours differ by more than `threshold`.
int differingPixels(const Picture& a, const Picture& b, int threshold = 30) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                 std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > threshold;
    return n;
}

class DressUpPhotoTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(drawing.attach());
        captureObserver = eng::addCaptureObserver([this](bool ok, const std::string&) {
            ++captures;
            lastCaptureOk = ok;
            if (DressUp* s = scene()) scaleAtCapture = {s->getScaleX(), s->getScaleY()};
        });
    }
    void TearDown() override {
        eng::removeCaptureObserver(captureObserver);
        GameTest::TearDown();
        drawing.detach();
    }

    DressUp* enter(Girl girl) {
        runScene(girl == Girl::One ? GamePlaySceneDressUp::createScene() : GamePlaySceneDressUpG2::createScene());
        return scene();
    }
    DressUp* scene() const { return sceneLayer<DressUp>(); }
    std::string photoPath() const { return (dataDir / DressUp::kPhotoFile).string(); }

    /// The frame as the player sees it now.
    Picture drawNow() {
        eng::Director::getInstance()->requestDraw();
        frames(1);
        Picture p;
        EXPECT_TRUE(drawing.get()->readPixels(p.rgba, p.width, p.height));
        return p;
    }
    Picture photo() const {
        Picture p;
        EXPECT_TRUE(eng::decodePng(photoPath(), p.width, p.height, p.rgba)) << photoPath();
        return p;
    }
    void takePhoto() { tapNode(node(Names::kCameraButton)); }
    /// The girl holds still (her idle stopped), so only what comes and goes changes a picture.
    void holdGirlStill() { node(Names::kGirl)->stopAllActions(); }
    /// The card the scene shows after a photo, or null.
    const eng::Sprite* photoCard() const {
        for (eng::Node* child : scene()->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
                const std::string& file = sprite->getFile();
                for (const char* card : {Names::kSavedCard, Names::kNotSavedCard})
                    if (file.size() >= std::strlen(card) && file.compare(file.size() - std::strlen(card), std::string::npos, card) == 0)
                        return sprite;
            }
        return nullptr;
    }

    /// Everything the photo hides is back, the picker stays closed, the gate is open.
    void expectRestored() {
        for (const char* name : {Names::kHomeImage, Names::kCameraImage, Names::kCategoryButtons[0],
                                 Names::kCategoryButtons[1], Names::kCategoryButtons[2], Names::kCategoryButtons[3]})
            EXPECT_TRUE(node(name)->isVisible()) << name;
        EXPECT_TRUE(scene()->getSoundItem()->getParent()->isVisible()) << "the sound button";
        EXPECT_FALSE(node(Names::kGrid)->isVisible());
        EXPECT_TRUE(settings::get(settings::touchState));
    }

    salon_test::look::Drawing drawing;
    int captureObserver = 0;
    int captures = 0;
    bool lastCaptureOk = false;
    eng::Vec2 scaleAtCapture;
};

TEST_F(DressUpPhotoTest, ThePhotoShowsTheGirlWithoutTheButtons) {
    enter(Girl::One);
    tapNode(node(Names::kCategoryButtons[1]));  // the picker is open when the photo is taken
    const Picture before = drawNow();
    sounds.clear();
    takePhoto();

    ASSERT_EQ(captures, 1);
    EXPECT_TRUE(lastCaptureOk);
    ASSERT_TRUE(std::filesystem::is_regular_file(photoPath()));
    const Picture shot = photo();
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 960);
    for (const char* gone : {Names::kHomeImage, Names::kCategoryButtons[0], Names::kCategoryButtons[3], "up"})
        EXPECT_GT(change(before, shot, node(gone)), 40) << gone << " is not in the photo";
    EXPECT_GT(change(before, shot, scene()->getSoundItem()), 40) << "the sound button is not in the photo";
    // The lens sprite (hidden, no item yet) covers her eyes, clear of the open picker.
    const eng::Node* eyes = scenefile::require(node(Names::kGirl), "the girl", "MainB/lenzB/lens");
    EXPECT_LT(change(before, shot, eyes), 2) << "the girl is in the photo as she is on screen";

    EXPECT_EQ(countSent("callChartBoostInterAd"), 1u);
    EXPECT_EQ(countSent("savePhoto"), 1u);
    EXPECT_EQ(effects(), (std::vector<std::string>{Names::kCameraSound, Names::kCameraDoneSound}));
    expectRestored();
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DressUpPhotoTest, APhotoTakenWhileTheRatePopupShowsIncludesIt) {
    enter(Girl::One);
    takePhoto();
    const Picture without = photo();
    node(Names::kRatePopup)->setVisible(true);
    takePhoto();
    EXPECT_GT(change(without, photo(), node(Names::kRatePopup)->getChildByName("bg")), 40);
    EXPECT_TRUE(node(Names::kRatePopup)->isVisible());
}

TEST_F(DressUpPhotoTest, TheBannerSqueezeIsUndoneForThePhotoAndBackAfterIt) {
    for (Girl girl : {Girl::One, Girl::Two}) {
        SCOPED_TRACE(girl == Girl::One ? "girl 1" : "girl 2");
        settings::set(settings::scaleY, true);
        settings::set(settings::adData, 100);
        DressUp* s = enter(girl);
        const float squeezed = s->getScaleY();
        ASSERT_LT(squeezed, 0.95f);
        const Picture before = drawNow();
        takePhoto();
        ASSERT_TRUE(lastCaptureOk);
        EXPECT_EQ(scaleAtCapture.x, 1.0f);
        EXPECT_EQ(scaleAtCapture.y, 1.0f);
        EXPECT_FLOAT_EQ(s->getScaleY(), squeezed);
        // The top band (the game's dark night, softly striped) covers the strip above the
        // squeezed scene; the photo has the scene there.
        const eng::Vec2 top{320, 950};
        const eng::Color4B night{0x2A, 0x1B, 0x2E, 255};
        EXPECT_LE(distance(before.at(top), night), 40);
        EXPECT_GT(distance(photo().at(top), night), 60);
        expectRestored();
    }
}

TEST_F(DressUpPhotoTest, AFailedCaptureRestoresTheSceneAndSavesNothing) {
    const struct {
        Girl girl;
        size_t interstitials;
    } cases[] = {{Girl::One, 1}, {Girl::Two, 0}};
    // A folder where the picture should go: the finished file cannot be put in its place.
    std::filesystem::create_directories(dataDir / DressUp::kPhotoFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.girl == Girl::One ? "girl 1" : "girl 2");
        sent.clear();
        errors.clear();
        enter(c.girl);
        tapNode(node(Names::kCategoryButtons[0]));
        takePhoto();
        ASSERT_GE(captures, 1);
        EXPECT_FALSE(lastCaptureOk);
        EXPECT_FALSE(errors.empty()) << "the failure is logged";
        EXPECT_EQ(countSent("savePhoto"), 0u);
        EXPECT_EQ(countSent("callChartBoostInterAd"), c.interstitials);
        expectRestored();
    }
}

TEST_F(DressUpPhotoTest, EveryPhotoOverwritesTheOneFileAndIsSavedAgain) {
    enter(Girl::Two);
    takePhoto();
    std::ifstream first(photoPath(), std::ios::binary);
    const std::string firstBytes{std::istreambuf_iterator<char>(first), {}};
    ASSERT_FALSE(firstBytes.empty());

    tapNode(node(Names::kCategoryButtons[DressUp::Necklace]));
    tapNode(scene()->thumbnail(DressUp::Necklace, scene()->getCurrentPage(), 1));
    wait(1.0);
    takePhoto();
    takePhoto();
    EXPECT_EQ(countSent("savePhoto"), 3u);
    EXPECT_EQ(countSent("callChartBoostInterAd"), 0u) << "girl 2's camera asks for no interstitial";
    std::ifstream last(photoPath(), std::ios::binary);
    const std::string lastBytes{std::istreambuf_iterator<char>(last), {}};
    EXPECT_NE(lastBytes, firstBytes) << "the necklace is in the later photo";
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        pictures += entry.path().extension() == ".png" || entry.path().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(pictures, 1u);
}

TEST_F(DressUpPhotoTest, APhotoRightAfterALandingHasNoneOfItsBurstIn) {
    for (Girl girl : {Girl::One, Girl::Two}) {
        SCOPED_TRACE(girl == Girl::One ? "girl 1" : "girl 2");
        enter(girl);
        holdGirlStill();
        // Earrings bring the cheer, necklaces the burst: both land in the middle of the picture.
        for (int category : {DressUp::Earrings, DressUp::Necklace}) {
            tapNode(node(Names::kCategoryButtons[category]));
            tapNode(scene()->thumbnail(category, scene()->getCurrentPage(), 2));
        }
        wait(0.75);  // the second has just landed, its burst at its fullest
        takePhoto();
        const Picture soon = photo();
        wait(3.0);
        takePhoto();
        EXPECT_LT(differingPixels(soon, photo()), 40) << "the same look, without the hearts and stars";
    }
}

TEST_F(DressUpPhotoTest, TheFlashAndTheCardShowAfterAPhotoAndAreNeverInOne) {
    enter(Girl::Two);
    holdGirlStill();
    takePhoto();
    const Picture first = photo();
    frames(3);  // the flash fading, the card coming in
    ASSERT_NE(photoCard(), nullptr);
    EXPECT_GT(differingPixels(first, drawNow()), 100000) << "the flash is on the screen";
    takePhoto();
    EXPECT_LT(differingPixels(first, photo()), 40) << "a photo taken under the flash and the card has neither";
    frames(12);
    ASSERT_NE(photoCard(), nullptr);
    EXPECT_NE(std::string(photoCard()->getFile()).find(Names::kSavedCard), std::string::npos);
    takePhoto();
    EXPECT_LT(differingPixels(first, photo()), 40) << "nor one under the card alone";
    wait(2.5);
    EXPECT_EQ(photoCard(), nullptr) << "the card goes by itself";
}

TEST_F(DressUpPhotoTest, AFailedCaptureShowsTheCouldNotSaveCardAndNoFlash) {
    std::filesystem::create_directories(dataDir / DressUp::kPhotoFile);  // the file cannot be put in place
    enter(Girl::One);
    const Picture before = drawNow();
    takePhoto();
    ASSERT_FALSE(lastCaptureOk);
    ASSERT_NE(photoCard(), nullptr);
    EXPECT_NE(std::string(photoCard()->getFile()).find(Names::kNotSavedCard), std::string::npos);
    EXPECT_LT(differingPixels(before, drawNow()), 60000) << "no white flash over the scene";
}

}  // namespace
