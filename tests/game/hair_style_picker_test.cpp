// The style picker: its pages, a style flying onto the girl and landing, the gate around the
// flight, the voice lines.
#include <set>

#include "HairStyleTest.h"
#include "engine/services/Platform.h"

using namespace salon_test;

namespace {

class HairStylePickerTest : public HairStyleTest {
protected:
    /// The tags of the visible thumbnails, in slot order ("3 4 5").
    std::string shownStyles() const {
        std::string s;
        for (int p = 0; p < HairStyle::kStylePages; ++p)
            for (int slot = 0; slot < HairStyle::kStylesPerPage; ++slot) {
                const eng::Sprite* t = scene->thumbnail(0, p, slot);
                if (t && t->isVisible()) s += (s.empty() ? "" : " ") + std::to_string(t->getTag());
            }
        return s;
    }
    /// Open the picker and tap the style of `page`, `slot`; the flight and the gate's 0.5 s pass.
    void chooseStyle(int page, int slot) {
        tapNode(node("btn4"));
        while (scene->getCurrentPage() != page) tapNode(node("up"));
        tapNode(scene->thumbnail(0, page, slot));
        wait(1.3);
    }
};

}  // namespace

TEST_F(HairStylePickerTest, ThePageButtonsWrapBothWaysAndWorkWhileThePanelIsClosed) {
    enter();
    // Long before the styles: the page changes silently and nothing shows.
    tapNode(node("down"));
    EXPECT_EQ(scene->getCurrentPage(), 3);
    EXPECT_FALSE(node("grid")->isVisible());
    tapNode(node("up"));
    EXPECT_EQ(scene->getCurrentPage(), 0);
    toStyling();
    tapNode(node("btn4"));
    ASSERT_TRUE(node("grid")->isVisible());
    EXPECT_EQ(shownStyles(), "0 1 2");
    struct Step {
        const char* button;
        const char* shown;
    } steps[] = {{"down", "9 10 11"}, {"down", "6 7 8"}, {"up", "9 10 11"}, {"up", "0 1 2"}, {"up", "3 4 5"}};
    for (const Step& s : steps) {
        tapNode(node(s.button));
        EXPECT_EQ(shownStyles(), s.shown) << s.button;
    }
}

TEST_F(HairStylePickerTest, AStyleFliesOntoTheGirlAndTheGateStaysClosedUntilHalfASecondAfter) {
    enter();
    toStyling();
    // Wherever the file puts her hair, a style lands at its own place in "hairB".
    node("hair")->setPosition(0, 0);
    sounds.clear();
    tapNode(node("btn4"));
    EXPECT_EQ(countEffect("sounds/selection.mp3"), 1u);
    tapNode(scene->thumbnail(0, 0, 1));
    EXPECT_FALSE(settings::get(settings::touchState));
    EXPECT_FALSE(node("grid")->isVisible());
    EXPECT_EQ(shownStyles(), "");
    EXPECT_EQ(countEffect("applyItem.mp3"), 1u);
    // Home during the flight and the half second after is refused.
    for (double t = 0; t < 1.1; t += 0.1) {
        tapNode(node("home"));
        wait(0.1 - 2 * kFrame);
    }
    EXPECT_EQ(sceneName(), "GamePlaySceneHairStyle");
    EXPECT_EQ(countEffect("sounds/amazing.mp3"), 1u);
    EXPECT_EQ(sprite("hair")->getFile(), "HairStyles/item_0/1.png");
    EXPECT_EQ(opacity("hair"), 255);
    EXPECT_TRUE(node("hair")->isVisible());
    EXPECT_NEAR(node("hair")->getPosition().x, 37, 0.01);
    EXPECT_NEAR(node("hair")->getPosition().y, -274, 0.01);
    EXPECT_FALSE(node("strightHair")->isVisible());
    EXPECT_EQ(sceneAnimation(), "Next");
    wait(0.15);
    EXPECT_TRUE(settings::get(settings::touchState));
    // The picker is closed now: where the thumbnails were, a tap does nothing.
    tapNode(scene->thumbnail(0, 0, 2));
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_EQ(sprite("hair")->getFile(), "HairStyles/item_0/1.png");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HairStylePickerTest, TheNextStyleRepeatsTheLandingAndThePickerReopensOnItsPage) {
    enter();
    toStyling();
    chooseStyle(2, 1);
    EXPECT_EQ(sprite("hair")->getFile(), "HairStyles/item_0/7.png");
    tapNode(node("btn4"));
    EXPECT_EQ(shownStyles(), "6 7 8");
    tapNode(node("btn4"));  // open already: shows the same page again
    EXPECT_EQ(scene->getCurrentPage(), 2);
    tapNode(scene->thumbnail(0, 2, 2));
    wait(1.3);
    EXPECT_EQ(sprite("hair")->getFile(), "HairStyles/item_0/8.png");
    EXPECT_EQ(countEffect("sounds/amazing.mp3"), 2u);
    EXPECT_EQ(sceneAnimation(), "Next");
    EXPECT_TRUE(scene->getSceneTimeline()->isLooping());
    tapNode(node("Next"));
    wait(0.6);
    EXPECT_EQ(sceneName(), "GamePlaySceneMakeUp");
}

TEST_F(HairStylePickerTest, EachLandingDrawsItsVoiceLineAnewFromTheFive) {
    eng::Platform::get().seedRandom(11);
    enter();
    toStyling();
    sounds.clear();
    for (int i = 0; i < 12; ++i) chooseStyle(0, i % 3);
    std::vector<std::string> lines;
    for (const std::string& e : effects())
        if (e.rfind("sounds/dressup/", 0) == 0) lines.push_back(e);
    ASSERT_EQ(lines.size(), 12u);
    const std::set<std::string> five = {"sounds/dressup/0.mp3", "sounds/dressup/1.mp3", "sounds/dressup/2.mp3",
                                        "sounds/dressup/3.mp3", "sounds/dressup/4.mp3"};
    for (const std::string& line : lines) EXPECT_TRUE(five.count(line)) << line;
    EXPECT_GT(std::set<std::string>(lines.begin(), lines.end()).size(), 2u);
}
