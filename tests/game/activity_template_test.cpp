// The activity scene template, through a small item scene built on it: paging, categories,
// the grid's visibility, the flight of an item and its gate, leaving, a banner-squeezed
// layer, and a scene file that lacks the nodes the scene looks up.
#include <algorithm>

#include "GameTest.h"
#include "GridProbe.h"
#include "ProbeLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/activities/ActivityScene.h"

using namespace salon_test;

namespace {

// Differs from the GridProbe values in its name and scene file alone; the character file and the
// sound button's place are the same, so a change in behaviour comes from the nodes the file lacks.
const ActivityScene::Values kBrokenValues{"BrokenProbe", "grid/GridProbeBroken.csb", "grid/GridProbeChar.csb",
                                          {60, 720}};

// Hands its values to GridProbe's protected constructor and so runs the same setUpScene() against
// the poorer file. Being a GridProbe, it can be fetched with sceneLayer<GridProbe>().
class BrokenProbe : public GridProbe {
public:
    static BrokenProbe* create() { return eng::createObject<BrokenProbe>(); }
    static eng::Scene* createScene() { return makeSceneWithLayer<BrokenProbe>("BrokenProbe"); }
    BrokenProbe() : GridProbe(kBrokenValues) {}
};

class TemplateTest : public GameTest {
protected:
    // The base goes first because it sets the resource root and the game's own search paths; the
    // test data path added here is what lets names such as "grid/GridProbe.csb" resolve.
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(std::string(SALON_SOURCE_DIR) + "/tests/data");
    }
    // Enters the scene without launching the game and replaces whatever runs, so a test can call
    // it again for a fresh scene. The result is null when the layer is not a GridProbe.
    GridProbe* start() {
        runScene(GridProbe::createScene());
        return sceneLayer<GridProbe>();
    }
    /// Which slots of category c, page p are visible, as a string of 0/1 per slot.
    static std::string shown(const GridProbe* g, int c, int p) {
        // Needs thumbnails that exist: thumbnail() gives null when the scene has no panel, as with
        // BrokenProbe. "11" means that both slots of the page show.
        std::string s;
        for (int slot = 0; slot < 2; ++slot) s += g->thumbnail(c, p, slot)->isVisible() ? '1' : '0';
        return s;
    }
    // Counts over all 2 x 3 x 2 = 12 thumbnails. A count of 2 together with shown() == "11" proves
    // that no other page or category is still visible.
    static int visibleThumbnails(const GridProbe* g) {
        int n = 0;
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < 3; ++p)
                for (int s = 0; s < 2; ++s) n += g->thumbnail(c, p, s)->isVisible();
        return n;
    }
    // Compares the whole file string, so "sounds/selection.mp3" does not count as "selection.mp3".
    size_t countEffect(const std::string& file) const {
        const std::vector<std::string> all = effects();
        return static_cast<size_t>(std::count(all.begin(), all.end(), file));
    }
    /// A second finger, for touches that overlap the fixture's own.
    void secondFingerTap(eng::Vec2 p) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        eng::RefPtr<eng::Touch> t = eng::Touch::create(1);
        // The touch carries its place both in view coordinates and in design coordinates, so the
        // design point is converted for the first of them.
        t->setTouchInfo(eng::Director::getInstance()->getOpenGLView()->designToView(p), p, true);
        events->dispatchTouchBegan(t.get());
        frames(1);
        events->dispatchTouchEnded(t.get());
        frames(1);
    }
};

}  // namespace

TEST_F(TemplateTest, TheOverlayRefusesTapsForItsWholeThreeSecondsButNotTheBackKey) {
    settings::set(settings::isOnMain, true);
    runScene(OverlayProbe::createScene());
    auto* scene = sceneLayer<OverlayProbe>();
    ASSERT_NE(scene, nullptr);
    // The exit dialog was made before the overlay went up, so its construction did not reopen the gate.
    EXPECT_FALSE(settings::get(settings::touchState));
    const eng::Vec2 home = centreOf(node("home"));
    // Two frames a tap at 60 frames a second make about 2.7 s. The point was taken beforehand, so
    // the same place can be tapped again after the overlay has gone.
    for (int i = 0; i < 80; ++i) tap(home);  // 160 frames: well inside the 3 s
    EXPECT_EQ(sceneName(), "OverlayProbe");
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u);
    // Dropping the earlier messages lets the next check demand an exact list, holding just what
    // the back key caused.
    sent.clear();
    pressBack();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd"})) << "the back key reaches the exit dialog";
    pressBack();
    // 200 frames are about 3.3 s, longer than the whole overlay, so the wait is enough wherever
    // the taps left off.
    frames(200);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
    tap(home);
    frames(40);
    EXPECT_EQ(sceneName(), "ProbeLayer") << "taps work once the overlay is gone";
}

TEST_F(TemplateTest, SetUpAndEnteringPutEveryPartInItsPlace) {
    GridProbe* g = start();
    ASSERT_NE(g, nullptr);
    // A failed node lookup is reported with the name of its scene file, so an error that mentions
    // a .csb means that set-up did not find something.
    for (const std::string& e : errors) EXPECT_EQ(e.find(".csb"), std::string::npos) << e;
    int bands = 0;
    for (eng::Node* child : g->getChildren()) {
        if (child->getLocalZOrder() == ActivityScene::kTopBandZ) {
            ++bands;
            EXPECT_EQ(child->getPosition(), (eng::Vec2{0, 960}));
            EXPECT_FLOAT_EQ(child->getScaleX(), 9.8f);
            EXPECT_FLOAT_EQ(child->getScaleY(), 10.0f);
        }
    }
    EXPECT_EQ(bands, 1);
    ASSERT_NE(g->trailParticle, nullptr);
    EXPECT_EQ(g->trailParticle->getParent(), g);
    EXPECT_EQ(g->trailParticle->getLocalZOrder(), 6) << "over a flying item (5), under the top band (20)";
    EXPECT_FALSE(g->trailParticle->isActive()) << "particles wait, stopped, until reset";
    // The middle of the 640 x 960 design area, where the trail rests until a flight moves it.
    EXPECT_EQ(g->trailParticle->getPosition(), (eng::Vec2{320, 480}));
    ASSERT_NE(g->getSoundItem(), nullptr);
    EXPECT_EQ(g->getSoundItem()->getPosition(), (eng::Vec2{60, 720}));
    // Thumbnails: made visible, tagged with their index, at their slot, named by the numbering.
    eng::Sprite* t = g->thumbnail(1, 2, 1);
    ASSERT_NE(t, nullptr);
    // The index is page * slots per page + slot, here 2 * 2 + 1 = 5. It gives both the tag and the
    // picture's file name, while the category picks the folder and the slot picks the position.
    EXPECT_EQ(t->getTag(), 5);
    EXPECT_EQ(t->getPosition(), (eng::Vec2{100, 200}));
    // Cuts off whatever directory precedes "grid/", so the check does not depend on where the
    // sources lie.
    EXPECT_EQ(t->getFile().substr(t->getFile().find("grid/")), "grid/item_1/small/5.png");
    EXPECT_EQ(t->getParent(), g->gridPanel);
    EXPECT_FALSE(g->gridPanel->isVisible()) << "the file keeps the panel hidden";
}

TEST_F(TemplateTest, PagesWrapBothWaysAndANewCategoryKeepsThePage) {
    GridProbe* g = start();
    tapNode(node("btn0"));
    EXPECT_TRUE(g->gridPanel->isVisible());
    EXPECT_EQ(shown(g, 0, 0), "11");
    EXPECT_EQ(visibleThumbnails(g), 2);
    EXPECT_EQ(countEffect("selection.mp3"), 1u);

    const struct {
        const char* button;
        int page;
    } steps[] = {{"up", 1}, {"up", 2}, {"up", 0}, {"down", 2}, {"down", 1}, {"down", 0}, {"down", 2}};
    // The steps cross both ends, 2 to 0 going up and 0 to 2 going down. They finish on page 2 so
    // that the category change below can tell a kept page from one reset to 0.
    for (const auto& step : steps) {
        tapNode(std::string(step.button) == "up" ? g->pageUpButton : g->pageDownButton);
        EXPECT_EQ(g->getCurrentPage(), step.page) << step.button;
        EXPECT_EQ(shown(g, 0, step.page), "11") << step.button;
        EXPECT_EQ(visibleThumbnails(g), 2) << step.button;
    }
    tapNode(node("btn1"));
    EXPECT_EQ(g->getCurrentCategory(), 1);
    EXPECT_EQ(g->getCurrentPage(), 2) << "the page number is shared by the categories";
    EXPECT_EQ(shown(g, 1, 2), "11");
    EXPECT_EQ(visibleThumbnails(g), 2);
}

TEST_F(TemplateTest, ThumbnailsAnswerOnlyWhileThePanelShows) {
    GridProbe* g = start();
    eng::Sprite* first = g->thumbnail(0, 0, 0);
    // Kept as a point because the later taps aim at this place while the thumbnail itself is
    // hidden.
    const eng::Vec2 where = centreOf(first);
    tap(where);  // the panel is hidden: nothing there
    EXPECT_EQ(countEffect("selectitem.mp3"), 0u);

    tapNode(node("btn0"));
    tap(where);
    EXPECT_EQ(countEffect("selectitem.mp3"), 1u);
    EXPECT_FALSE(g->gridPanel->isVisible()) << "choosing an item closes the grid";
    EXPECT_EQ(visibleThumbnails(g), 0);
    // Longer than the 0.7 s flight plus the 0.5 s until the gate opens. The next tap is therefore
    // ignored because the panel is hidden, not because touches are still refused.
    wait(1.5);
    EXPECT_EQ(g->landed, 1);
    tap(where);  // the same place, the panel hidden again
    EXPECT_EQ(countEffect("selectitem.mp3"), 1u);
    wait(1.5);
    EXPECT_EQ(g->landed, 1);
}

TEST_F(TemplateTest, AnItemFliesInPointSevenSecondsAndTheGateOpensHalfASecondLater) {
    GridProbe* g = start();
    tapNode(node("btn0"));
    tapNode(g->pageUpButton);  // page 1: items 2 and 3
    // The finger stays down until the end of the test, which shows that the flight starts on the
    // touch itself and does not wait for its release. Page 1, slot 1 is item 1 * 2 + 1 = 3.
    touchDown(centreOf(g->thumbnail(0, 1, 1)));
    // The tap's own frame is the flight's first.
    EXPECT_FALSE(settings::get(settings::touchState));
    EXPECT_EQ(countEffect("applyItem.mp3"), 1u);
    eng::Sprite* flying = nullptr;
    // The flying copy has no name to look up, so it is found by its z order among the layer's
    // direct children.
    for (eng::Node* child : g->getChildren())
        if (child->getLocalZOrder() == ActivityScene::kFlyingItemZ) flying = dynamic_cast<eng::Sprite*>(child);
    ASSERT_NE(flying, nullptr);
    EXPECT_FLOAT_EQ(flying->getScale(), 0.3f);
    EXPECT_NE(flying->getFile().find("grid/item_0/3.png"), std::string::npos);
    // Holds a reference so that the copy outlives its removal from the layer; without it the
    // parent check after landing would read a destroyed node.
    eng::RefPtr<eng::Sprite> keep = flying;
    // Targets are matched to categories by index, so category 0 dresses the first one, "face/lip".
    eng::Sprite* lip = g->targetSprites[0];
    EXPECT_FALSE(lip->isVisible());
    EXPECT_TRUE(g->trailParticle->isActive());

    frames(40);  // 0.683 s
    EXPECT_FALSE(lip->isVisible());
    EXPECT_EQ(keep->getParent(), g);
    frames(2);  // 0.717 s: landed
    EXPECT_TRUE(lip->isVisible());
    EXPECT_NE(lip->getFile().find("grid/item_0/3.png"), std::string::npos);
    EXPECT_EQ(keep->getParent(), nullptr) << "the flying copy is gone";
    EXPECT_FALSE(g->trailParticle->isActive());
    EXPECT_TRUE(g->sparkleParticle->isActive());
    EXPECT_FALSE(settings::get(settings::touchState));
    frames(28);  // 1.183 s
    EXPECT_FALSE(settings::get(settings::touchState));
    frames(2);  // 1.217 s
    EXPECT_TRUE(settings::get(settings::touchState));
    // Brings the time to about 1.8 s, past the sparkle's end at 0.7 + 1 = 1.7 s.
    wait(0.6);
    EXPECT_FALSE(g->sparkleParticle->isActive()) << "the sparkle emits for 1 s";
    touchUp(centreOf(g->thumbnail(0, 1, 1)));
    frames(1);
}

TEST_F(TemplateTest, TouchesDuringAFlightAreRefusedButOneBegunBeforeKeepsItsMovesAndEnd) {
    GridProbe* g = start();
    tapNode(node("btn0"));
    // touchBegan() returns true for a spot that is neither a button nor part of the grid, and this
    // claim is what entitles the finger to its later moves and end.
    touchDown({320, 700});  // empty: claimed before the flight
    frames(1);
    // The grid takes this touch and touchBegan() returns false, so the second finger adds nothing
    // to the counters and the single end counted below belongs to the first.
    secondFingerTap(centreOf(g->thumbnail(0, 0, 0)));
    // Without a flight under way the counts below would prove nothing, so the test stops here if
    // the gate is still open.
    ASSERT_FALSE(settings::get(settings::touchState));
    touchMove({330, 700});
    touchMove({340, 700});
    touchUp({340, 700});
    frames(1);
    EXPECT_EQ(g->moves, 2);
    EXPECT_EQ(g->ends, 1);

    tapNode(node("btn1"));  // refused while the gate is closed
    EXPECT_EQ(g->getCurrentCategory(), 0);
    EXPECT_EQ(g->ends, 1) << "a refused touch gets no end";
    wait(1.3);
    tapNode(node("btn1"));
    EXPECT_EQ(g->getCurrentCategory(), 1);
}

TEST_F(TemplateTest, HomeAndNextRemoveEveryListenerAtOnce) {
    for (const char* button : {"home", "next"}) {
        GridProbe* g = start();
        int backPresses = 0;
        eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
        // An extra listener tied to the layer shows whether a key press still gets through,
        // whatever the scene's own listeners do.
        keys->onKeyPressed = [&](eng::KeyCode, eng::Event*) { ++backPresses; };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, g);
        sounds.clear();
        sent.clear();

        tapNode(node(button));
        // sceneName() reports the incoming scene during a transition, so this holds as soon as the
        // fade starts, and the checks up to the wait run while it is in progress.
        EXPECT_EQ(sceneName(), "ProbeLayer") << button;
        EXPECT_EQ(eng::Director::getInstance()->getEventDispatcher()->listenerCount(), 0u) << button;
        EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/selection.mp3"})) << button;
        pressBack();
        EXPECT_EQ(backPresses, 0) << button << ": the back key reaches nothing during the fade";
        EXPECT_EQ(countSent("hideAd"), 0u) << button << ": the exit dialog did not open";
        // Lets the fade finish, so the next button's round starts from a settled scene.
        wait(0.6);
        EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    }
}

TEST_F(TemplateTest, OnABannerSqueezedLayerTapsHitWhatIsDrawnAndItemsLandWhereTheTargetIs) {
    // A 100 px banner on a 1920 px screen.
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // Twice the design size in both directions. The view and the banner settings come before
    // start() because the layer must already be squeezed when the test looks at it.
    view->setFrameSize({1280, 1920});
    view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::ExactFit);
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 100);
    GridProbe* g = start();
    // The banner's height is in device pixels and is taken against the screen's 1920, not the
    // design's 960: 1 - 100 / 1920 is about 0.948.
    ASSERT_FLOAT_EQ(g->getScaleY(), 1.0f - 100.0f / 1920.0f);

    tapNode(node("btn0"));
    ASSERT_TRUE(g->gridPanel->isVisible());
    tapNode(g->pageUpButton);
    EXPECT_EQ(g->getCurrentPage(), 1) << "the page button drawn under the finger";
    tapNode(g->pageDownButton);
    EXPECT_EQ(g->getCurrentPage(), 0);

    eng::Sprite* thumb = g->thumbnail(0, 0, 1);
    // World positions are compared because the thumbnail, the target and the flying copy have
    // different parents, so their local coordinates do not match on a scaled layer.
    const eng::Vec2 thumbWorld = thumb->getParent()->convertToWorldSpace(thumb->getPosition());
    eng::Sprite* lip = g->targetSprites[0];
    const eng::Vec2 lipWorld = lip->getParent()->convertToWorldSpace(lip->getPosition());
    touchDown(centreOf(thumb));
    eng::Sprite* flying = nullptr;
    for (eng::Node* child : g->getChildren())
        if (child->getLocalZOrder() == ActivityScene::kFlyingItemZ) flying = dynamic_cast<eng::Sprite*>(child);
    ASSERT_NE(flying, nullptr) << "the thumbnail drawn under the finger was hit";
    const eng::Vec2 flyStart = g->convertToWorldSpace(flying->getPosition());
    EXPECT_NEAR(flyStart.x, thumbWorld.x, 1e-3);
    EXPECT_NEAR(flyStart.y, thumbWorld.y, 1e-3);
    // Keeps the copy readable after the layer drops it; its position then still tells where the
    // flight ended.
    eng::RefPtr<eng::Sprite> keep = flying;
    frames(42);  // landed: the copy is gone, its last place was the end
    const eng::Vec2 flyEnd = g->convertToWorldSpace(keep->getPosition());
    EXPECT_NEAR(flyEnd.x, lipWorld.x, 1e-2);
    EXPECT_NEAR(flyEnd.y, lipWorld.y, 1e-2) << "the item lands on the target the player sees";
    const eng::Vec2 trailEnd = g->convertToWorldSpace(g->trailParticle->getPosition());
    const eng::Vec2 sparkleAt = g->convertToWorldSpace(g->sparkleParticle->getPosition());
    EXPECT_NEAR(trailEnd.y, lipWorld.y, 1e-2);
    EXPECT_NEAR(sparkleAt.x, lipWorld.x, 1e-2);
    EXPECT_NEAR(sparkleAt.y, lipWorld.y, 1e-2);
    touchUp(centreOf(thumb));
    frames(2);
    EXPECT_TRUE(lip->isVisible());
}

TEST_F(TemplateTest, AMissingNodeIsNamedWithItsFileAndItsFeatureStaysInert) {
    runScene(BrokenProbe::createScene());
    GridProbe* g = sceneLayer<GridProbe>();
    ASSERT_NE(g, nullptr) << "the scene is made all the same";
    // The quotes are part of the text searched for: a bare grid would also match the file's own
    // path, "grid/GridProbeBroken.csb". File and node name must stand in the same error.
    for (const char* name : {"\"home\"", "\"grid\"", "\"btn0\"", "\"btn1\""}) {
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find("grid/GridProbeBroken.csb") != std::string::npos && e.find(name) != std::string::npos;
        });
        EXPECT_TRUE(named) << name;
    }
    EXPECT_EQ(g->thumbnail(0, 0, 0), nullptr) << "no panel, no thumbnails";
    for (eng::Vec2 p : {eng::Vec2{60, 900}, eng::Vec2{100, 100}, eng::Vec2{500, 600}}) tap(p);
    EXPECT_EQ(sceneName(), "BrokenProbe");
    EXPECT_EQ(g->getCurrentCategory(), 0);
    // The sounds are not cleared in this test, so this covers entering the scene as well as the
    // three taps.
    EXPECT_TRUE(effects().empty());
    tapNode(node("next"));  // what the file has still works
    EXPECT_EQ(sceneName(), "ProbeLayer");
}
