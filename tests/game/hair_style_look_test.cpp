// What each hair style step leaves on the girl, drawn by the real software renderer from the
// committed scene files: the towel, the scissors and the straightener change her hair and
// nothing else, the cut takes a visible part of it away, and neither the scissors, the
// straightener nor any particle comes over her eyes, nose or mouth while they work.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DrawnGirl.h"
#include "HairStyleTest.h"

using namespace salon_test;
using namespace salon_test::look;

namespace {

class HairStyleLookTest : public HairStyleTest {
protected:
    void SetUp() override {
        HairStyleTest::SetUp();
        ASSERT_TRUE(drawing.attach());
    }
    void TearDown() override {
        HairStyleTest::TearDown();
        drawing.detach();
    }

    /// The scene of `girl` with the towel ready, the girl held still (no breath, no blink),
    /// so that only the tools change what is drawn.
    void enterStill(Girl girl) {
        enter(girl);
        node("girl")->stopAllActions();
        face = {onScreen(node("girl"), kFace)};
        features.clear();
        for (const CanvasBox& f : kFeatures) features.push_back(onScreen(node("girl"), f));
        hair = onScreen(node("girl"), kHair);
    }

    Picture drawNow() { return drawing.now(); }
    /// The same moment with the tools, the hint and every particle hidden: the girl alone.
    Picture drawGirl() {
        std::vector<eng::Node*> effects = particlesIn({node("btn1")->getParent(), scene});
        for (const char* tool : {"btn1", "btn2", "btn3_1", "btn4", "hint"}) effects.push_back(node(tool));
        return drawing.without(effects);
    }
    /// Runs `seconds` of game time; in a frame every quarter of a second, the most pixels of
    /// the face's box that a tool or a particle covers (the frame against the girl alone).
    /// Every 4 s the girl alone is kept in `midway`, when given.
    int toolPixelsOnFace(double seconds, std::vector<Picture>* midway = nullptr) {
        int worst = 0;
        for (int k = 1; k <= static_cast<int>(seconds * 4 + 0.5); ++k) {
            wait(0.25);
            const Picture girlAlone = drawGirl();
            worst = std::max(worst, differingIn(girlAlone, drawNow(), face));
            if (midway && k % 16 == 0) midway->push_back(girlAlone);
        }
        return worst;
    }

    Drawing drawing;
    std::vector<ScreenBox> face, features;
    ScreenBox hair{};
};

TEST_F(HairStyleLookTest, EachStepChangesHerHairOnlyAndNoToolComesOverHerFace) {
    for (Girl girl : {Girl::One, Girl::Two}) {
        const std::string who = girl == Girl::One ? "girl 1" : "girl 2";
        enterStill(girl);
        const Picture wet = drawGirl();

        dry();
        const Picture dried = drawGirl();

        tapNode(node("btn2"));
        const int faceDuringCut = toolPixelsOnFace(7.0);
        wait(0.2);
        tapNode(node("later"));
        frames(2);
        const Picture cut = drawGirl();

        tapNode(node("btn3_1"));
        std::vector<Picture> midway;
        const int faceDuringStraightening = toolPixelsOnFace(14.0, &midway);
        wait(0.7);
        ASSERT_TRUE(scene->isStyleReady()) << who;
        const Picture straight = drawGirl();

        // Hair before and after stays hair while it changes: where the frizz and the straight
        // hair look the same (her hairline, the middle of her lengths), nothing shows through.
        for (size_t m = 0; m < midway.size(); ++m) {
            int seeThrough = 0;
            for (int y = hair.y0; y < hair.y1; ++y)
                for (int x = hair.x0; x < hair.x1; ++x)
                    seeThrough += near(cut.at(x, y), straight.at(x, y), 8) && !near(cut.at(x, y), midway[m].at(x, y), 8);
            std::printf("%s, %d s into the straightening: %d pixels of unchanged hair show through\n", who.c_str(),
                        static_cast<int>(4 * (m + 1)), seeThrough);
            EXPECT_LT(seeThrough, 50) << who << ": the mirror shows through her hair " << 4 * (m + 1) << " s in";
        }

        const struct {
            const char* step;
            const Picture& before;
            const Picture& after;
            double atLeast;  // of the hair's region, changed
        } steps[] = {{"drying", wet, dried, 0.02}, {"the cut", dried, cut, 0.03}, {"straightening", cut, straight, 0.02}};
        for (const auto& s : steps) {
            const Change c = compare(s.before, s.after, hair, features);
            const double share = static_cast<double>(c.total) / hair.area();
            std::printf("%s, %s: %d pixels changed (%.1f %% of the hair's region), %d outside it, %d on her features\n",
                        who.c_str(), s.step, c.total, share * 100, c.outside, c.inFace);
            EXPECT_GE(share, s.atLeast) << who << ": " << s.step << " hardly shows";
            EXPECT_EQ(c.outside, 0) << who << ": " << s.step << " changes more than her hair";
            EXPECT_EQ(c.inFace, 0) << who << ": " << s.step << " changes her eyes, nose or mouth";
        }
        std::printf("%s: tool or particle pixels on her face at most %d during the cut, %d during the straightening\n", who.c_str(),
                    faceDuringCut, faceDuringStraightening);
        EXPECT_EQ(faceDuringCut, 0) << who << ": the scissors or a particle pass over her face";
        EXPECT_EQ(faceDuringStraightening, 0) << who << ": the straightener or a particle passes over her face";
    }
}

}  // namespace
