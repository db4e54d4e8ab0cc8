// Colours as the real software renderer draws them: the empty policy screen is the splash's
// pink, never black; every modal window dims everything under it the same way, the sound
// button included (its colour under each window is its colour without it, mixed with the
// game's night at the one dim opacity).
#include <array>
#include <functional>

#include "DrawnGirl.h"
#include "GameTest.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/scene/Menu.h"
#include "game/frame/Links.h"
#include "game/frame/Music.h"
#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/HairSpa.h"
#include "game/scenes/activities/HairStyle.h"
#include "game/scenes/activities/MakeUp.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/MainMenu.h"
#include "game/scenes/navigation/Policy.h"

using namespace salon_test;

namespace {

// What every dim lays over the screen: the night colour at 150 of 255.
constexpr int kNight[3] = {0x2A, 0x1B, 0x2E};
constexpr double kDimAlpha = 150.0 / 255.0;

struct Modal {
    const char* label;
    std::function<eng::Scene*()> scene;
    std::function<void()> open;
    /// Where on the sound button to look, from its centre: clear of the window itself.
    eng::Vec2 lookAt{0, 0};
};

class DrawnColourTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(drawing.attach());
        settings::set(settings::isOnMain, true);
    }
    void TearDown() override {
        GameTest::TearDown();
        drawing.detach();
    }
    /// The colour drawn now at a design-space point (origin bottom left).
    eng::Color4B drawnAt(eng::Vec2 p) {
        eng::Director::getInstance()->requestDraw();
        frames(1);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(drawing.get()->readPixels(rgba, w, h));
        const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= w || y >= h) return {};
        const uint8_t* c = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {c[0], c[1], c[2], c[3]};
    }
    eng::Node* soundButton() const {
        auto* music = sceneLayer<Music>();
        return music ? music->getSoundItem() : nullptr;
    }

    salon_test::look::Drawing drawing;
};

}  // namespace

TEST_F(DrawnColourTest, EveryModalDimsTheSoundButtonWithTheSameDim) {
    const auto back = [this] {
        pressBack();
        wait(0.6);
    };
    const auto showPopup = [this] {
        eng::Node* popup = node("popup");
        if (!popup) popup = node("popUp");
        ASSERT_NE(popup, nullptr);
        popup->setVisible(true);
    };
    const Modal modals[] = {
        {.label = "the exit dialog over make-up", .scene = [] { return GamePlaySceneMakeUp::createScene(); }, .open = back},
        {.label = "the exit dialog over dress-up", .scene = [] { return GamePlaySceneDressUpG2::createScene(); }, .open = back},
        {.label = "the exit dialog over hair spa", .scene = [] { return GamePlaySceneHairSpaG2::createScene(); }, .open = back},
        {.label = "the exit dialog over hair style", .scene = [] { return GamePlaySceneHairStyle::createScene(); }, .open = back},
        {.label = "the exit dialog over the activity selection",
         .scene = [] { return GamePlaySceneLevelSelectionG2::createScene(); },
         .open = back},
        {.label = "hair style's rate popup", .scene = [] { return GamePlaySceneHairStyle::createScene(); }, .open = showPopup},
        {.label = "dress-up's rate popup", .scene = [] { return GamePlaySceneDressUp::createScene(); }, .open = showPopup},
        {.label = "the grown-ups' check",
         .scene = [] { return GamePlaySceneLevelSelection::createScene(); },
         .open = [] {
             settings::set(settings::parentalGate, true);
             links::rateThisGame();
         }},
        {.label = "the main menu's exit dialog", .scene = [] { return MainMenu::createScene(); }, .open = back},
        {.label = "the privacy window",
         .scene = [] { return MainMenu::createScene(); },
         .open = [this] {
             tapNode(node("privacyBtn"));
             wait(0.7);
         },
         // the window's top edge crosses the button: its upper rim shows above it
         .lookAt = {0, 42}},
    };
    for (const Modal& m : modals) {
        SCOPED_TRACE(m.label);
        settings::set(settings::parentalGate, false);
        runScene(m.scene());
        wait(4.0);  // past the ad-loading overlay and every entrance
        const eng::Node* button = soundButton();
        ASSERT_NE(button, nullptr);
        const eng::Vec2 at = centreOf(button) + m.lookAt;
        const eng::Color4B bright = drawnAt(at);
        m.open();
        frames(1);
        const eng::Color4B dimmed = drawnAt(at);
        const uint8_t got[3] = {dimmed.r, dimmed.g, dimmed.b};
        const uint8_t was[3] = {bright.r, bright.g, bright.b};
        for (int c = 0; c < 3; ++c) {
            const double want = was[c] * (1 - kDimAlpha) + kNight[c] * kDimAlpha;
            EXPECT_NEAR(got[c], want, 6) << "channel " << c << " at (" << at.x << ", " << at.y << "), was "
                                         << int(was[c]);
        }
    }
}

TEST_F(DrawnColourTest, ThePolicyScreenShowsTheSplashPinkWhereItDrawsNothing) {
    ASSERT_TRUE(launch());
    ASSERT_EQ(sceneName(), "Policy");
    auto* policy = sceneLayer<Policy>();
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(policy->getChildren().empty()) << "the policy scene adds no nodes";
    const eng::Color4B pink{0xF7, 0xB6, 0xC2, 255};
    for (eng::Vec2 at : {eng::Vec2{320, 480}, eng::Vec2{2, 2}, eng::Vec2{637, 957}}) {
        const eng::Color4B c = drawnAt(at);
        EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{pink.r, pink.g, pink.b}))
            << "at (" << at.x << ", " << at.y << ")";
    }
}
