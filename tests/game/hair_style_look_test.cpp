// What each hair style step leaves on the girl, drawn by the real software renderer from the
// committed scene files: the towel, the scissors and the straightener change her hair and
// nothing else, the cut takes a visible part of it away, and neither the scissors, the
// straightener nor any particle comes over her eyes, nose or mouth while they work.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HairStyleTest.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/particles/ParticleSystem.h"

using namespace salon_test;

namespace {

// The girls' canvas (400 x 480, y down, as docs/art.md gives the landmarks) and two boxes on
// it: her eyes with their lashes, nose and mouth; and everything her hair may cover.
struct CanvasBox {
    float left, top, right, bottom;
};
constexpr CanvasBox kFace{136, 158, 264, 262};
constexpr CanvasBox kHair{10, 0, 390, 420};
// Her eyes, nose and mouth themselves: her hair changes, these never do.
constexpr CanvasBox kFeatures[] = {{139, 165, 181, 215}, {219, 165, 261, 215}, {190, 196, 210, 222}, {178, 236, 222, 262}};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    eng::Color4B at(int x, int y) const {  // design units, origin bottom-left
        const uint8_t* c = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {c[0], c[1], c[2], c[3]};
    }
};

/// A canvas box as drawn on screen: [x0, x1) x [y0, y1) in design units.
struct ScreenBox {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    int area() const { return (x1 - x0) * (y1 - y0); }
};

ScreenBox onScreen(const eng::Node* girl, CanvasBox b) {
    const float h = girl->getContentSize().height;
    const eng::Vec2 lo = girl->convertToWorldSpace({b.left, h - b.bottom});
    const eng::Vec2 hi = girl->convertToWorldSpace({b.right, h - b.top});
    return {static_cast<int>(std::max(0.0f, lo.x)), static_cast<int>(std::max(0.0f, lo.y)),
            static_cast<int>(std::min(640.0f, hi.x)), static_cast<int>(std::min(960.0f, hi.y))};
}

struct Change {
    int total = 0;    // pixels that differ
    int outside = 0;  // ... of them outside `region`
    int inFace = 0;   // ... of them inside one of the boxes `face`
};

bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Change compare(const Picture& a, const Picture& b, const ScreenBox& region, const std::vector<ScreenBox>& face) {
    Change c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (near(a.at(x, y), b.at(x, y), 8)) continue;
            ++c.total;
            c.outside += !region.contains(x, y);
            c.inFace += std::any_of(face.begin(), face.end(), [&](const ScreenBox& f) { return f.contains(x, y); });
        }
    return c;
}

class HairStyleLookTest : public HairStyleTest {
protected:
    void SetUp() override {
        HairStyleTest::SetUp();
        renderer = eng::SdlRenderer::createHeadless(640, 960);
        ASSERT_TRUE(renderer);
        eng::Director::getInstance()->setRenderer(renderer.get());
        eng::Director::getInstance()->setDrawEveryFrame(false);
    }
    void TearDown() override {
        HairStyleTest::TearDown();
        renderer.reset();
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

    /// The frame as the player sees it now (drawn without stepping the game).
    Picture drawNow() {
        eng::Director::getInstance()->drawScene();
        Picture p;
        EXPECT_TRUE(renderer->readPixels(p.rgba, p.width, p.height));
        return p;
    }
    /// The same moment with the tools, the hint and every particle hidden: the girl alone.
    Picture drawGirl() {
        std::vector<eng::Node*> hidden;
        auto hide = [&](eng::Node* n) {
            if (n->isVisible()) hidden.push_back(n);
        };
        for (eng::Node* n : node("btn1")->getParent()->getChildren()) {
            const std::string name = n->getName();
            if (name == "btn1" || name == "btn2" || name == "btn3_1" || name == "btn4" || name == "hint" ||
                dynamic_cast<eng::ParticleSystem*>(n))
                hide(n);
        }
        for (eng::Node* n : scene->getChildren())
            if (dynamic_cast<eng::ParticleSystem*>(n)) hide(n);
        for (eng::Node* n : hidden) n->setVisible(false);
        Picture p = drawNow();
        for (eng::Node* n : hidden) n->setVisible(true);
        return p;
    }
    /// Runs `seconds` of game time; in a frame every quarter of a second, the most pixels of
    /// the face's box that a tool or a particle covers (the frame against the girl alone).
    /// Every 4 s the girl alone is kept in `midway`, when given.
    int toolPixelsOnFace(double seconds, std::vector<Picture>* midway = nullptr) {
        int worst = 0;
        for (int k = 1; k <= static_cast<int>(seconds * 4 + 0.5); ++k) {
            wait(0.25);
            const Picture girlAlone = drawGirl(), all = drawNow();
            int covered = 0;
            for (const ScreenBox& f : face)
                for (int y = f.y0; y < f.y1; ++y)
                    for (int x = f.x0; x < f.x1; ++x) covered += !near(girlAlone.at(x, y), all.at(x, y), 8);
            worst = std::max(worst, covered);
            if (midway && k % 16 == 0) midway->push_back(girlAlone);
        }
        return worst;
    }

    std::unique_ptr<eng::SdlRenderer> renderer;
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
