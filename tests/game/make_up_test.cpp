// Make-up for both girls, on its real scene and character files: what lands where, the
// voice lines, the "Next" highlight, the shared page, the gate around a flight, the intro and
// the girl's double-rate idle, leaving, and taps on a layer squeezed under a banner.
#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/scene/Sprite.h"
#include "game/frame/loadAd.h"
#include "game/scenes/activities/MakeUp.h"

using namespace salon_test;

namespace {

constexpr Girl kBothGirls[] = {Girl::One, Girl::Two};
const char* girlName(Girl g) {
    return g == Girl::One ? "girl 1" : "girl 2";
}

class MakeUpTest : public GameTest {
  protected:
    /// The girl's make-up, past the ad-loading overlay (which refuses taps) and the intro.
    MakeUp* open(Girl girl) {
        runScene(girl == Girl::One ? GamePlaySceneMakeUp::createScene()
                                   : GamePlaySceneMakeUpG2::createScene());
        MakeUp* scene = sceneLayer<MakeUp>();
        wait(loadAd::kOverlaySeconds + 0.1);
        page = 0;
        return scene;
    }
    /// Choose the category, page to the item's page ("up" only), tap its thumbnail, and wait
    /// until taps are open again.
    void apply(MakeUp* scene, int category, int item) {
        tapNode(node(MakeUp::Names::kCategoryButtons[category]));
        const int itemPage = item / MakeUp::kSlotsPerPage;
        for (; page != itemPage; page = (page + 1) % MakeUp::kPageCount) tapNode(node("up"));
        tapNode(scene->thumbnail(category, itemPage, item % MakeUp::kSlotsPerPage));
        wait(1.25);
    }
    static bool highlighted(const MakeUp* scene) {
        const eng::Timeline* t = scene->getSceneTimeline();
        return t->getCurrentAnimationName() == MakeUp::Names::kNextHint && t->isPlaying() &&
               t->isLooping();
    }
    /// Tags of the thumbnails showing, in slot order.
    static std::vector<int> shownItems(const MakeUp* scene) {
        std::vector<int> tags;
        for (int c = 0; c < MakeUp::Names::kCategoryCount; ++c)
            for (int p = 0; p < MakeUp::kPageCount; ++p)
                for (int s = 0; s < MakeUp::kSlotsPerPage; ++s)
                    if (scene->thumbnail(c, p, s)->isVisible())
                        tags.push_back(c * 100 + scene->thumbnail(c, p, s)->getTag());
        return tags;
    }
    static eng::Sprite* flyingItem(const MakeUp* scene) {
        for (eng::Node* child : scene->getChildren())
            if (child->getLocalZOrder() == ActivityScene::kFlyingItemZ)
                return dynamic_cast<eng::Sprite*>(child);
        return nullptr;
    }
    bool played(const std::string& file) const {
        const std::vector<std::string> all = effects();
        return std::find(all.begin(), all.end(), file) != all.end();
    }
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    int page = 0;  // the page the scene shows, as apply() has left it
};

}  // namespace

TEST_F(MakeUpTest, EachCategoryPutsItsItemOnItsOwnSpriteAndSaysItsLineOnLanding) {
    const struct {
        int category;
        int item;
        const char* thumbnail;
        const char* image;
        const char* voice;
    } cases[] = {
        {0, 1, "MakeUpG1/item_0/small/1.png", "MakeUpG1/item_0/1.png",
         "sounds/randomly_choice_is_perfect.mp3"},
        {1, 5, "MakeUpG1/item_1/small/5.png", "MakeUpG1/item_1/5.png",
         "sounds/randomly_great_work.mp3"},
        {2, 7, "MakeUpG1/item_2/small/7.png", "MakeUpG1/item_2/7.png",
         "sounds/randomly_iam_just_loving_it.mp3"},
        {3, 11, "MakeUpG1/item_3/small/11.png", "MakeUpG1/item_3/11.png",
         "sounds/randomly_Thankyou.mp3"},
    };
    for (Girl girl : kBothGirls) {
        MakeUp* scene = open(girl);
        ASSERT_NE(scene, nullptr);
        for (const std::string& e : errors) EXPECT_EQ(e.find(".csb"), std::string::npos) << e;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(girlName(girl)) + ", category " + std::to_string(c.category));
            tapNode(node(MakeUp::Names::kCategoryButtons[c.category]));
            const int itemPage = c.item / MakeUp::kSlotsPerPage;
            for (; page != itemPage; page = (page + 1) % MakeUp::kPageCount) tapNode(node("up"));
            eng::Sprite* thumb =
                scene->thumbnail(c.category, itemPage, c.item % MakeUp::kSlotsPerPage);
            // Girl 2 is shown girl 1's images.
            EXPECT_TRUE(endsWith(thumb->getFile(), c.thumbnail)) << thumb->getFile();
            sounds.clear();
            tapNode(thumb);
            wait(0.6);
            EXPECT_FALSE(played(c.voice)) << "the line waits for the landing";
            wait(0.15);
            EXPECT_TRUE(played(c.voice));
            eng::Sprite* target = scene->target(c.category);
            EXPECT_TRUE(target->isVisible());
            EXPECT_TRUE(endsWith(target->getFile(), c.image)) << target->getFile();
            EXPECT_TRUE(scene->isCategoryDone(c.category));
            for (int other = c.category + 1; other < MakeUp::Names::kCategoryCount; ++other)
                EXPECT_FALSE(scene->target(other)->isVisible())
                    << "category " << other << " is untouched";
            wait(0.5);
        }
        // On her face, down from the brows: eye shadow, lenses, blush, lips, each on her middle
        // line.
        const eng::Node* face = node("face");
        const float middle = face->getParent()->convertToWorldSpace(face->getPosition()).x;
        float above = 1e9f;
        for (int category : {2, 3, 1, 0}) {
            const eng::Sprite* t = scene->target(category);
            const eng::Vec2 at = t->getParent()->convertToWorldSpace(t->getPosition());
            EXPECT_LT(at.y, above) << "category " << category;
            EXPECT_NEAR(at.x, middle, 1.0) << "category " << category;
            above = at.y;
        }
        // A later item of a category replaces the earlier one.
        apply(scene, 0, 10);
        EXPECT_TRUE(endsWith(scene->target(0)->getFile(), "MakeUpG1/item_0/10.png"));
    }
}

TEST_F(MakeUpTest, TheNextHighlightStartsOnlyWhenALensLandsAfterTheOtherThree) {
    const struct {
        const char* categories;  // in the order they are applied
        bool highlighted;
    } cases[] = {
        {"0123", true},   {"2103", true},
        {"3012", false},  // the lens came first: it waits for the next lens
        {"30123", true},  {"0113", false},
        {"0120", false},   // no eye shadow; no lens
        {"012301", true},  // later items do not end it
    };
    for (const auto& c : cases) {
        MakeUp* scene = open(Girl::One);
        for (const char* k = c.categories; *k; ++k) apply(scene, *k - '0', *k - '0' + 1);
        EXPECT_EQ(highlighted(scene), c.highlighted) << c.categories;
    }
}

TEST_F(MakeUpTest, ThePageIsSharedWrapsBothWaysAndChoosingOrPagingStopsTheEffectsFirst) {
    MakeUp* scene = open(Girl::Two);
    tapNode(node("btn0"));
    EXPECT_TRUE(node("grid")->isVisible());
    EXPECT_EQ(shownItems(scene), (std::vector<int>{0, 1, 2}));
    const struct {
        const char* button;
        std::vector<int> shown;
    } steps[] = {
        {"down", {9, 10, 11}},     {"up", {0, 1, 2}},         {"up", {3, 4, 5}}, {"up", {6, 7, 8}},
        {"up", {9, 10, 11}},       {"up", {0, 1, 2}},         {"up", {3, 4, 5}}, {"up", {6, 7, 8}},
        {"btn1", {106, 107, 108}},  // blush, still on page 2
        {"btn3", {306, 307, 308}}, {"down", {303, 304, 305}},
    };
    for (const auto& step : steps) {
        tapNode(node(step.button));
        EXPECT_EQ(shownItems(scene), step.shown) << step.button;
    }

    // A voice line is playing: a category, then a page, each stop it before anything else.
    page = 1;
    apply(scene, 3, 4);
    ASSERT_TRUE(played("sounds/randomly_Thankyou.mp3"));
    for (const char* button : {"btn2", "up"}) {
        sounds.clear();
        tapNode(node(button));
        ASSERT_FALSE(sounds.empty()) << button;
        EXPECT_EQ(sounds.front().kind, eng::AudioEvent::Kind::StopAllEffects) << button;
    }
    EXPECT_EQ(effects(), std::vector<std::string>{}) << "paging plays nothing";
}

TEST_F(MakeUpTest, TapsAreRefusedForTheFlightAndHalfASecondAfterTheLanding) {
    MakeUp* scene = open(Girl::One);
    tapNode(node("btn0"));
    tapNode(scene->thumbnail(0, 0, 2));
    EXPECT_FALSE(settings::get(settings::touchState));
    wait(1.1);  // 1.133 s since the tap
    tapNode(node("btn1"));
    EXPECT_EQ(scene->getCurrentCategory(), 0) << "refused";
    EXPECT_FALSE(node("grid")->isVisible());
    frames(4);  // 1.2 s
    tapNode(node("btn1"));
    EXPECT_EQ(scene->getCurrentCategory(), 1);
    EXPECT_TRUE(node("grid")->isVisible());
}

TEST_F(MakeUpTest, HomeAndNextLeaveAtAnyTimeForTheSameGirl) {
    const struct {
        Girl girl;
        const char* button;
        const char* opens;
    } cases[] = {
        {Girl::One, "Next", "GamePlaySceneDressUp"},
        {Girl::Two, "Next", "GamePlaySceneDressUpG2"},
        {Girl::One, "home", "GamePlaySceneSelection"},
        {Girl::Two, "home", "GamePlaySceneSelection"},
    };
    for (const auto& c : cases) {
        open(c.girl);  // nothing applied
        tapNode(node(c.button));
        wait(0.6);
        EXPECT_EQ(sceneName(), c.opens) << girlName(c.girl) << " " << c.button;
    }
}

TEST_F(MakeUpTest, TheIntroBringsTheButtonsInAndTheGirlIdlesAtTwiceHerFilesRate) {
    runScene(GamePlaySceneMakeUp::createScene());
    MakeUp* scene = sceneLayer<MakeUp>();
    ASSERT_NE(scene, nullptr);
    const eng::Timeline* girl = scene->getGirlTimeline();
    EXPECT_EQ(girl->getCurrentAnimationName(), MakeUp::Names::kGirlIdle);
    EXPECT_TRUE(girl->isLooping());
    const double before = girl->getFramePosition();
    frames(30);
    EXPECT_NEAR(girl->getFramePosition() - before, 60, 1e-6) << "two frames of her file a frame";

    const eng::Timeline* timeline = scene->getSceneTimeline();
    const struct {
        double at;  // seconds since the scene came on
        const char* playing;
    } steps[] = {{0.95, ""},
                 {1.05, MakeUp::Names::kItemsIn},
                 {1.45, MakeUp::Names::kItemsIn},
                 {1.55, MakeUp::Names::kButtonsReady}};
    double now = 31.0 / 60;  // runScene's frame and the 30 above
    for (const auto& step : steps) {
        wait(step.at - now);
        now = step.at;
        EXPECT_EQ(timeline->getCurrentAnimationName(), step.playing) << step.at << " s";
    }
    const double frame = timeline->getFramePosition();
    frames(6);
    EXPECT_NEAR(timeline->getFramePosition() - frame, 6, 1e-6)
        << "the scene's own timeline runs at its rate";
}

TEST_F(MakeUpTest, OnABannerSqueezedScreenPagesAndThumbnailsAnswerWhereTheyAreDrawn) {
    // A 100 px banner on a 1920 px screen.
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize({1280, 1920});
    view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::ExactFit);
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 100);
    MakeUp* scene = open(Girl::One);
    ASSERT_LT(scene->getScaleY(), 1.0f);

    // The top strip of a drawn node: the layer is squeezed towards the bottom of the screen,
    // so a layer point taken for a world point lands above it and misses.
    auto nearTop = [](const eng::Node* n) {
        const eng::Size size = n->getContentSize();
        return n->convertToWorldSpace({size.width / 2, size.height - 4});
    };
    tapNode(node("btn1"));
    tap(nearTop(node("up")));
    EXPECT_EQ(scene->getCurrentPage(), 1);
    tap(nearTop(node("down")));
    EXPECT_EQ(scene->getCurrentPage(), 0);
    tap(nearTop(node("down")));
    EXPECT_EQ(scene->getCurrentPage(), 3);

    eng::Sprite* thumb = scene->thumbnail(1, 3, 2);
    // Where her cheeks are drawn as the item sets off (her breathing moves them a little).
    eng::Sprite* blush = scene->target(1);
    const eng::Vec2 blushWorld = blush->getParent()->convertToWorldSpace(blush->getPosition());
    touchDown(nearTop(thumb));
    eng::Sprite* flying = flyingItem(scene);
    ASSERT_NE(flying, nullptr) << "the thumbnail under the finger was hit";
    EXPECT_TRUE(endsWith(flying->getFile(), "MakeUpG1/item_1/11.png"));
    eng::RefPtr<eng::Sprite> keep = flying;
    touchUp(nearTop(thumb));
    wait(0.72);
    const eng::Vec2 landed = scene->convertToWorldSpace(keep->getPosition());
    EXPECT_NEAR(landed.x, blushWorld.x, 1e-2);
    EXPECT_NEAR(landed.y, blushWorld.y, 1e-2) << "on her cheeks as the player sees them";
    EXPECT_TRUE(endsWith(blush->getFile(), "MakeUpG1/item_1/11.png"));
}
