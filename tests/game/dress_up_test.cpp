// Dress-up of both girls: what entering sends, items flying onto the girl (where they land,
// several at once, what each landing plays), the rate popup that the cap brings once, the
// popup's buttons, and the way home.
#include <algorithm>

#include "GameTest.h"
#include "engine/scene/Sprite.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenefile/SceneLookup.h"
#include "game/scenes/activities/DressUp.h"

using namespace salon_test;

namespace {

using Names = DressUp::Names;
// Each value is both the category handed to the scene and an index into kCategoryButtons and
// kTargets, so the order of those tables must match it.
constexpr int kNecklace = DressUp::Necklace, kEarrings = DressUp::Earrings, kGlasses = DressUp::Glasses,
              kCap = DressUp::Cap;

// Drives the real scene through taps: enter() runs it, choose() sends an item flying, and land()
// lets enough time pass for the item to arrive. The accessors look the running scene up afresh on
// each call, so they stay right when a test enters several scenes in turn.
class DressUpTest : public GameTest {
protected:
    DressUp* enter(Girl girl) {
        runScene(girl == Girl::One ? GamePlaySceneDressUp::createScene() : GamePlaySceneDressUpG2::createScene());
        DressUp* scene = sceneLayer<DressUp>();
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    DressUp* scene() const { return sceneLayer<DressUp>(); }

    /// Open the category and tap item `index` (0..11), paging up to its page first.
    void choose(int category, int index) {
        // The loop only ever taps "up" and stops when the wanted page shows, so an index beyond
        // the last page would never end it. Going from item 11 back to item 0, as the forty-item
        // test does, works only if the page starts again on opening or "up" wraps round.
        tapNode(node(Names::kCategoryButtons[category]));
        while (scene()->getCurrentPage() != index / DressUp::kSlotsPerPage) tapNode(node("up"));
        // The quotient is the page and the remainder the slot on it, so index 0 is slot 0 of page
        // 0.
        tapNode(scene()->thumbnail(category, index / DressUp::kSlotsPerPage, index % DressUp::kSlotsPerPage));
    }
    /// Until every flight in the air has landed.
    void land() { wait(ActivityScene::kFlightSeconds + 0.05); }

    eng::Sprite* target(int category) const {
        return scenefile::require<eng::Sprite>(node(Names::kGirl), "the girl", Names::kTargets[category]);
    }
    /// The flying copies: the layer's children at the flight's z-order.
    std::vector<eng::Node*> flying() const {
        std::vector<eng::Node*> out;
        // The z-order is the only mark of a flying copy, so another child of the layer placed at
        // kFlyingItemZ would be counted too.
        for (eng::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == ActivityScene::kFlyingItemZ) out.push_back(child);
        return out;
    }
    bool popupShown() const { return node(Names::kRatePopup)->isVisible(); }
};

TEST_F(DressUpTest, EnteringAsksForAVideoAdAndHidesTheCameraPicture) {
    for (Girl girl : {Girl::One, Girl::Two}) {
        // Cleared for each girl, so the count of one below belongs to this entry alone.
        sent.clear();
        enter(girl);
        EXPECT_EQ(countSent("callUnityAd10"), 1u);
        EXPECT_FALSE(node(Names::kCameraImage)->isVisible());
        EXPECT_TRUE(node(Names::kHomeImage)->isVisible());
        EXPECT_FALSE(node(Names::kGrid)->isVisible());
        EXPECT_FALSE(popupShown());
    }
}

TEST_F(DressUpTest, EachItemLandsOnItsOwnSpriteAndGlassesLand25UnitsToTheRight) {
    const struct {
        int category;
        int item;
        float shiftX;
    } cases[] = {{kNecklace, 5, 0}, {kEarrings, 0, 0}, {kGlasses, 7, DressUp::kGlassesShiftX}, {kCap, 11, 0}};
    DressUp* s = enter(Girl::One);
    // The expected landing point is worked out once, before the flight, and would be out of date
    // if the targets went on moving.
    node(Names::kGirl)->stopAllActions();  // she holds still: her breathing moves the targets
    for (const auto& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        eng::Sprite* sprite = target(c.category);
        ASSERT_NE(sprite, nullptr);
        const eng::Vec2 spriteAt = sprite->getPosition();
        // The copy is a child of the layer, so its goal has to be in the layer's space, while
        // spriteAt stays in the sprite's own parent space. Only the glasses add a shift.
        const eng::Vec2 expected = scenefile::positionIn(sprite, s) + eng::Vec2{c.shiftX, 0};

        choose(c.category, c.item);
        ASSERT_EQ(flying().size(), 1u);
        EXPECT_TRUE(node(Names::kCameraImage)->isVisible()) << "the camera shows once something flies";
        eng::Vec2 last;
        // The copy is fetched anew each frame because it is removed on landing. When the loop
        // ends, `last` holds the final position seen before that, which must be within half a unit
        // of the goal. The limit of 60 frames turns a flight that never ends into a failure
        // instead of a hang.
        for (int frame = 0; frame < 60 && !flying().empty(); ++frame) {
            last = flying().front()->getPosition();
            frames(1);
        }
        EXPECT_TRUE(flying().empty()) << "the copy is gone once it has landed";
        EXPECT_NEAR(last.x, expected.x, 0.5f);
        EXPECT_NEAR(last.y, expected.y, 0.5f);
        EXPECT_EQ(sprite->getPosition().x, spriteAt.x) << "the sprite itself does not move";
        EXPECT_EQ(sprite->getPosition().y, spriteAt.y);
        EXPECT_TRUE(sprite->isVisible());
        // The path is built from category and item: glasses are category 2, so item 7 gives
        // "dressUp/item_2/7.png".
        EXPECT_EQ(sprite->getFile(), "dressUp/item_" + std::to_string(c.category) + "/" + std::to_string(c.item) + ".png");
        EXPECT_TRUE(s->isCategoryDone(c.category));
        EXPECT_FALSE(node(Names::kGrid)->isVisible()) << "choosing closes the picker";
    }
}

TEST_F(DressUpTest, TwoQuickItemsBothFlyAndEachSetsItsOwnTarget) {
    enter(Girl::Two);
    choose(kNecklace, 2);
    EXPECT_TRUE(settings::get(settings::touchState)) << "the gate stays open during a flight";
    // Chosen with no land() in between, so the necklace must still be in the air when the glasses
    // set off.
    choose(kGlasses, 6);
    EXPECT_EQ(flying().size(), 2u);
    land();
    EXPECT_TRUE(flying().empty());
    EXPECT_EQ(target(kNecklace)->getFile(), "dressUp/item_0/2.png");
    EXPECT_EQ(target(kGlasses)->getFile(), "dressUp/item_2/6.png");
    EXPECT_TRUE(target(kNecklace)->isVisible());
    EXPECT_TRUE(target(kGlasses)->isVisible());
    // Nothing was chosen for the earrings, so neither landing may have shown another category's
    // sprite.
    EXPECT_FALSE(target(kEarrings)->isVisible());
}

TEST_F(DressUpTest, TheRatePopupShowsOnceWhenACapLandsWithEveryCategoryDone) {
    constexpr int kClose = -1;  // a step that closes the popup with "later"
    // Two things must hold at the same landing: all four categories are done and the item is a
    // cap. In the third row the necklace completes the set at step 3, yet the popup stays away;
    // the fourth row adds a cap at step 4 and gets it.
    const struct {
        const char* name;
        std::vector<int> steps;
        std::vector<bool> shownAfter;
    } cases[] = {
        {"a cap first", {kCap}, {false}},
        {"the cap after the other three", {kNecklace, kEarrings, kGlasses, kCap}, {false, false, false, true}},
        {"the other three after a cap", {kCap, kGlasses, kEarrings, kNecklace}, {false, false, false, false}},
        {"then another cap", {kCap, kGlasses, kEarrings, kNecklace, kCap}, {false, false, false, false, true}},
        {"later caps", {kNecklace, kEarrings, kGlasses, kCap, kClose, kCap, kCap}, {false, false, false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each row, as the expectations count on no category being done at the
        // start.
        DressUp* s = enter(Girl::One);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i] == kClose) {
                tapNode(node("later"));
            } else {
                // The step number serves as the item, so repeated caps are different items; the
                // longest row has seven steps and stays within 0..11.
                choose(c.steps[i], static_cast<int>(i));
                land();
            }
            EXPECT_EQ(popupShown(), c.shownAfter[i]) << "after step " << i;
        }
        // The rate request stays pending until the popup has shown once, so only the rows without
        // a single true may still have it pending.
        const bool everShown = std::find(c.shownAfter.begin(), c.shownAfter.end(), true) != c.shownAfter.end();
        EXPECT_EQ(s->isRatePending(), !everShown);
    }
}

TEST_F(DressUpTest, ThePopupButtonsAnswerOnlyWhileThePopupShows) {
    const std::string storePage = "market://details?id=" + settings::get(settings::ownStoreId);
    const struct {
        const char* button;
        bool shown;
        bool opensStore;
    } cases[] = {
        {"rate", false, false}, {"later", false, false}, {"cross", false, false},
        {"rate", true, true},   {"later", true, false},  {"cross", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.shown ? " shown" : " hidden"));
        enter(Girl::One);
        urls.clear();
        // Visibility is set directly, which spares dressing the girl in all four categories for
        // every row.
        node(Names::kRatePopup)->setVisible(c.shown);
        tapNode(node(c.button));
        // Holds for both kinds of row: a hidden popup must not be brought up by the tap, and a
        // shown one is closed by any of the three buttons, "rate" included.
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(urls, c.opensStore ? std::vector<std::string>{storePage} : std::vector<std::string>{});
    }
}

TEST_F(DressUpTest, WithTheParentalGateOnRateOpensOnlyOnceAGrownUpPasses) {
    settings::set(settings::parentalGate, true);
    const std::string storePage = "market://details?id=" + settings::get(settings::ownStoreId);
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "passed");
        enter(Girl::One);
        urls.clear();
        node(Names::kRatePopup)->setVisible(true);
        tapNode(node("rate"));
        // With the gate on, the tap on "rate" may only bring up the gate; the store page has to
        // wait for the answer.
        EXPECT_TRUE(urls.empty());
        ASSERT_NE(ParentalGate::current(), nullptr);
        if (cancel) {
            tapNode(ParentalGate::current()->cross());
            EXPECT_TRUE(urls.empty());
        } else {
            ASSERT_TRUE(passParentalGate());
            EXPECT_EQ(urls, std::vector<std::string>{storePage});
        }
    }
}

TEST_F(DressUpTest, TheTapThatClosesTheGateReachesNothingUnderIt) {
    // Under the desktop's banner of 100 pixels the gate's cross stands over the camera
    // button: the closing tap must end there.
    settings::set(settings::parentalGate, true);
    // Both banner settings are in place before the scene is entered, so that it is laid out with
    // them.
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 100);
    enter(Girl::One);
    // The cap comes last, because only a cap's landing with the other three done brings up the
    // popup.
    for (int category : {kNecklace, kEarrings, kGlasses, kCap}) {
        choose(category, 0);
        land();
    }
    ASSERT_TRUE(popupShown());
    tapNode(node("rate"));
    ASSERT_NE(ParentalGate::current(), nullptr);
    sent.clear();
    // A fixed screen point rather than tapNode on the cross: the test is about what lies under
    // that point as well.
    tap({584, 786});
    // Leaves time for a tap that slipped through to show its effects before their absence is
    // checked.
    wait(2);
    EXPECT_EQ(ParentalGate::current(), nullptr) << "the cross closed the gate";
    // The camera button would have asked for the interstitial and played its shutter.
    EXPECT_EQ(countSent("callChartBoostInterAd"), 0u);
    const std::vector<std::string> played = effects();
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string(Names::kCameraSound)), 0);
    EXPECT_TRUE(urls.empty());
}

TEST_F(DressUpTest, EachLandingPlaysARandomLineAndGirl1HerOwnLineForTheCategory) {
    const struct {
        Girl girl;
        int category;
        const char* ownLine;  // null: none
    } cases[] = {
        {Girl::One, kNecklace, Names::kNecklaceLine}, {Girl::One, kEarrings, Names::kEarringsLine},
        {Girl::One, kGlasses, Names::kGlassesLine},   {Girl::One, kCap, Names::kCapLine},
        {Girl::Two, kNecklace, nullptr},              {Girl::Two, kEarrings, nullptr},
        {Girl::Two, kGlasses, nullptr},               {Girl::Two, kCap, Names::kCapLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("girl " + std::to_string(static_cast<int>(c.girl)) + ", category " + std::to_string(c.category));
        enter(c.girl);
        choose(c.category, 3);
        // Cleared between the tap and the landing, so sounds made while choosing are not taken for
        // landing sounds.
        sounds.clear();
        land();
        std::vector<std::string> played = effects();
        ASSERT_FALSE(played.empty());
        const std::string random = played.front();
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(random.rfind("dress-up/ex_", 0), 0u) << random;
        // With the random line removed, the exact comparison checks the girl's own line and also
        // that nothing else played. For girl 2 only the cap leaves anything.
        played.erase(played.begin());
        EXPECT_EQ(played, c.ownLine ? std::vector<std::string>{c.ownLine} : std::vector<std::string>{});
    }
}

TEST_F(DressUpTest, TheLandingLineIsChosenFromAllFour) {
    enter(Girl::Two);
    std::vector<std::string> heard;
    // Forty landings make a missed line very unlikely: with four equally likely lines the chance
    // is about 4 x 0.75^40, or 0.00004.
    for (int i = 0; i < 40; ++i) {
        choose(kEarrings, i % 12);
        sounds.clear();
        land();
        heard.push_back(effects().front());
    }
    // Sorting and dropping repeats leaves each heard line once. The comparison with kLandingLines
    // therefore needs that table to be in ascending order and without duplicates.
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    EXPECT_EQ(heard, std::vector<std::string>(std::begin(Names::kLandingLines), std::end(Names::kLandingLines)));
}

TEST_F(DressUpTest, AHiddenCategoryButtonDoesNotOpenThePicker) {
    DressUp* s = enter(Girl::One);
    node("btn2")->setVisible(false);
    tapNode(node("btn2"));
    EXPECT_FALSE(node(Names::kGrid)->isVisible());
    // The category is still the initial 0; had "btn2" answered, it would be 2, just as "btn1"
    // gives 1 below.
    EXPECT_EQ(s->getCurrentCategory(), 0);
    tapNode(node("btn1"));
    EXPECT_TRUE(node(Names::kGrid)->isVisible());
    EXPECT_EQ(s->getCurrentCategory(), 1);
}

TEST_F(DressUpTest, HomeLeadsBackToTheGirlSelection) {
    enter(Girl::Two);
    tapNode(node(Names::kHomeButton));
    // The scene change is not immediate, so the name is read only after it has had time to finish.
    wait(0.6);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
}

}  // namespace
