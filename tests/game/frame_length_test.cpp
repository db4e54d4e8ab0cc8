// The game's timings count game time, not frames: the flight of an item and the ad-loading
// overlay end when their seconds have passed, at 60 or 30 frames a second and across a single
// long frame (a 0.1 s stall) — also when that long frame spans the very moment they end.
#include <cctype>

#include "GameTest.h"
#include "ProbeLayer.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/activities/ActivityScene.h"

using namespace salon_test;

namespace {

/// One category of items on the test grid; a tap on a thumbnail flies the item onto the girl.
const ActivityScene::Values kFlightValues{"FlightProbe", "grid/GridProbe.csb", "grid/GridProbeChar.csb", {60, 720}};
class FlightProbe : public ActivityScene {
public:
    static FlightProbe* create() { return eng::createObject<FlightProbe>(); }
    static eng::Scene* createScene() { return makeSceneWithLayer<FlightProbe>("FlightProbe"); }
    FlightProbe() : ActivityScene(kFlightValues) {}
    int landed = 0;

protected:
    bool setUpScene() override {
        loadSceneFile();
        loadCharacter();
        GridSpec grid;
        grid.categoryButtons = {"btn0"};
        grid.folderPrefix = "grid/item_";
        grid.pageCount = 1;
        grid.slotsPerPage = 1;
        grid.slotPositions = {{100, 400}};
        grid.targets = {"face/lip"};
        grid.trailFile = "particles/steady.plist";
        grid.sparkleFile = "particles/burst.plist";
        buildItemGrid(grid, FlightSpec{});
        return true;
    }
    bool touchBegan(const TouchAt& at) override {
        gridTouchBegan(at);
        return false;
    }
    void onItemLanded(int, int) override { ++landed; }
};

struct FrameCase {
    const char* what;
    double frame;     ///< the length of every ordinary frame, seconds
    double hitchAt;   ///< game time after which one frame of 0.1 s comes instead; < 0: none
};

constexpr double kHitch = 0.1;

class FrameLengthTest : public GameTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(std::string(SALON_SOURCE_DIR) + "/tests/data");
        frameLength = GetParam().frame;
    }
    /// Game time since start().
    double elapsed() const { return eng::Director::getInstance()->getTotalTime() - startedAt_; }
    void start() {
        startedAt_ = eng::Director::getInstance()->getTotalTime();
        hitchDone_ = GetParam().hitchAt < 0;
    }
    /// The length the next frame will have.
    double nextFrame() const { return !hitchDone_ && elapsed() >= GetParam().hitchAt ? kHitch : frameLength; }
    void step() {
        const double length = nextFrame();
        if (length == kHitch && !hitchDone_) hitchDone_ = true;
        hitch(length);
    }
    /// Step up to the last frame that ends before `seconds` since start().
    void stepToJustBefore(double seconds) {
        while (elapsed() + nextFrame() < seconds - 1e-6) step();
    }

private:
    double startedAt_ = 0;
    bool hitchDone_ = true;
};

const FrameCase kFrameCases[] = {
    {"60 frames a second", 1.0 / 60, -1},
    {"30 frames a second", 1.0 / 30, -1},
    {"a stall early on", 1.0 / 60, 0.3},
    {"a stall across the end of the flight", 1.0 / 60, 0.65},
    {"a stall across the reopening of the gate", 1.0 / 60, 1.15},
    {"a stall across the end of the overlay", 1.0 / 60, 2.95},
    {"a stall at 30 frames a second", 1.0 / 30, 1.5},
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

std::string frameCaseName(const ::testing::TestParamInfo<FrameCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (!std::isalnum(ch)) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(ch)) : *c;
        upper = false;
    }
    return name;
}

}  // namespace

TEST_P(FrameLengthTest, AnItemLandsAfterPointSevenSecondsAndTheGateOpensHalfASecondLater) {
    runScene(FlightProbe::createScene());
    auto* scene = sceneLayer<FlightProbe>();
    ASSERT_NE(scene, nullptr);
    tapNode(node("btn0"));
    touchDown(centreOf(scene->thumbnail(0, 0, 0)));
    start();  // the flight starts stepping in the next frame
    ASSERT_FALSE(settings::get(settings::touchState));

    stepToJustBefore(0.7);
    EXPECT_EQ(scene->landed, 0) << "still flying at " << elapsed() << " s";
    step();
    EXPECT_EQ(scene->landed, 1) << "landed at " << elapsed() << " s";
    stepToJustBefore(1.2);
    EXPECT_FALSE(settings::get(settings::touchState)) << "gate still closed at " << elapsed() << " s";
    step();
    EXPECT_TRUE(settings::get(settings::touchState)) << "gate open at " << elapsed() << " s";
    touchUp(centreOf(scene->thumbnail(0, 0, 0)));
}

TEST_P(FrameLengthTest, TheOverlayEndsAfterThreeSecondsWithOneRequest) {
    eng::Scene* s = ProbeLayer::createScene();
    auto* layer = static_cast<ProbeLayer*>(s->getChildren().front());
    layer->onEnterHook = [](ProbeLayer* self) { self->loadInterAd(self, nullptr); };
    eng::Director::getInstance()->runWithScene(s);  // entered now: its waits count from the next frame
    start();

    stepToJustBefore(3.0);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u) << "at " << elapsed() << " s";
    EXPECT_NE(layer->background->getParent(), nullptr);
    EXPECT_FALSE(settings::get(settings::touchState));
    // The bar waits 1 s, then would take 3 s to fill.
    EXPECT_NEAR(layer->progressBar->getPercentage(), (elapsed() - 1.0) / 3.0 * 100, 0.1);
    step();
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u) << "at " << elapsed() << " s";
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "the overlay's nodes are gone";
    EXPECT_TRUE(settings::get(settings::touchState));
    wait(1);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameLengthTest, ::testing::ValuesIn(kFrameCases), frameCaseName);
