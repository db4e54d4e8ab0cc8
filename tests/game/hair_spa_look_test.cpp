// The hair spa's tools as the player sees them, drawn by the real software renderer from the
// committed scene files: from the first bubbles to the shine spray, no tool, no stream and no
// particle comes over her eyes, nose or mouth, for either girl.
#include <cstdio>
#include <string>
#include <vector>

#include "DrawnGirl.h"
#include "GameTest.h"
#include "engine/anim/Timeline.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/HairSpa.h"

using namespace salon_test;
using namespace salon_test::look;

namespace {

class HairSpaLookTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(drawing.attach());
    }
    void TearDown() override {
        GameTest::TearDown();
        drawing.detach();
    }

    /// Every node that a tool's work shows: the tools, the hand, the hint and glow, what the
    /// tools give off (the dollop, the oil's drops, the gloss, the twinkles) and every particle.
    std::vector<eng::Node*> effects() const {
        eng::Node* root = node("Shampo")->getParent();
        std::vector<eng::Node*> out = particlesIn({root, sceneLayer<HairSpa>()});
        for (eng::Node* n : root->getChildren()) {
            const std::string name = n->getName();
            if (name != "bg" && name != "girl" && name != "dumy" && name != "shelf" && name != "home" && name != "next")
                out.push_back(n);
        }
        return out;
    }
    /// Runs `seconds`; in a frame every half second, the most pixels of her face's box
    /// that the tools and their effects cover (the frame against the girl alone).
    int onFace(double seconds) {
        int worst = 0;
        for (int k = 0; k < static_cast<int>(seconds * 2 + 0.5); ++k) {
            wait(0.5);
            const Picture girlAlone = drawing.without(effects());
            worst = std::max(worst, differingIn(girlAlone, drawing.now(), face));
        }
        return worst;
    }
    void tapTool(const char* name) { tap(centreOf(node(name))); }

    Drawing drawing;
    std::vector<ScreenBox> face;
};

TEST_F(HairSpaLookTest, NoToolNorStreamComesOverHerFace) {
    for (Girl girl : {Girl::One, Girl::Two}) {
        const std::string who = girl == Girl::One ? "girl 1" : "girl 2";
        runScene(createActivityScene(Activity::HairSpa, girl));
        HairSpa* spa = sceneLayer<HairSpa>();
        ASSERT_NE(spa, nullptr);
        node("girl")->stopAllActions();  // held still: only the tools change what is drawn
        face = {onScreen(node("girl"), kFace)};

        struct Step {
            const char* what;
            std::function<void()> start;
            double seconds;
        };
        const Step steps[] = {
            {"the intro bubbles", [] {}, 4.0},
            {"the shampoo", [&] { tapTool("Shampo"); }, 7.2},
            {"the rubbing hand",
             [&] {
                 node("jhag")->setOpacity(229);  // one counted move short of full foam
                 touchDown(centreOf(node("handdown_35")));
                 frames(1);
                 for (int i = 0; i < 3; ++i) {
                     touchMove(centreOf(node("dumy")) + eng::Vec2{i % 2 ? 20.f : -20.f, 0});
                     frames(1);
                 }
                 touchUp(centreOf(node("dumy")));
             },
             1.0},
            {"the shower", [&] { tapTool("shower"); }, 9.5},
            {"the dryer", [&] { tapTool("dryer"); }, 7.0},
            {"the oil", [&] { tapTool("oil"); }, 7.8},
            {"the shine spray", [&] { tapTool("shiner"); }, 6.3},
        };
        for (const Step& s : steps) {
            s.start();
            const int covered = onFace(s.seconds);
            std::printf("%s, %s: at most %d pixels of her face covered\n", who.c_str(), s.what, covered);
            EXPECT_EQ(covered, 0) << who << ": " << s.what << " on her face";
        }
        EXPECT_EQ(spa->getSceneTimeline()->getCurrentAnimationName(), "Next") << who << ": the chain did not finish";
    }
}

}  // namespace
