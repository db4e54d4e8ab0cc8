// The look carried from one activity to the next (setting "carryLook"): played as a child
// plays it, through the next buttons and home to the girl selection, with what the girl shows
// as each scene is entered; and the photo at the end, drawn by the real renderer.
#include <array>
#include <tuple>
#include <string>
#include <vector>

#include "DrawnGirl.h"
#include "HairStyleTest.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/MakeUp.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

using namespace salon_test;

namespace {

/// What the girl shows as a scene is entered: the image of her hair, and of each make-up
/// sprite (lips, blush, eye shadow, lenses) that shows; null for one that is hidden.
struct Shows {
    const char* hair = nullptr;
    std::array<const char*, 4> makeUp{};
};

/// One thing the player does. Entering a scene (open, next) carries what the girl should
/// show then with the setting on; with it off she always comes as her scene file has her.
struct Step {
    enum Kind { Open, Next, Straighten, Style, MakeUpItem } kind;
    Girl girl = Girl::One;
    Activity activity = Activity::MakeUp;
    int category = 0;
    int item = 0;
    Shows shows{};
};

/// Home to the girl selection (from wherever the game is), the girl, then the activity's button.
Step open(Girl girl, Activity activity, Shows shows) {
    return {.kind = Step::Open, .girl = girl, .activity = activity, .shows = shows};
}
/// The next button of the activity on screen.
Step next(Shows shows) { return {.kind = Step::Next, .shows = shows}; }
/// In hair style: dry, cut and straighten, choosing no style.
Step straighten() { return {.kind = Step::Straighten}; }
/// In hair style: dry, cut, straighten and choose style `item`.
Step style(int item) { return {.kind = Step::Style, .item = item}; }
/// In make-up: put on `item` of `category`.
Step makeUp(int category, int item) { return {.kind = Step::MakeUpItem, .category = category, .item = item}; }

struct PlayOrder {
    const char* name;
    std::vector<Step> steps;
};

const char* ownHair(Girl girl, bool inHairStyle) {
    if (inHairStyle) return girl == Girl::One ? "girl1/hairFrizzyCut.png" : "girl2/hairFrizzyCut.png";
    return girl == Girl::One ? "girl1/hair.png" : "girl2/hair.png";
}

const std::vector<PlayOrder>& playOrders() {
    static const std::vector<PlayOrder> orders = {
        {"style, then make-up, then dress-up",
         {open(Girl::One, Activity::HairStyle, {"girl1/hairFrizzyCut.png"}), style(4),
          next({"HairStyles/item_0/4.png"}), makeUp(0, 3), makeUp(3, 7),
          next({"HairStyles/item_0/4.png", {"MakeUpG1/item_0/3.png", nullptr, nullptr, "MakeUpG1/item_3/7.png"}})}},
        {"straightened without a style",
         {open(Girl::Two, Activity::HairStyle, {"girl2/hairFrizzyCut.png"}), straighten(),
          next({"girl2/hairStraight.png"}), next({"girl2/hairStraight.png"})}},
        {"make-up only",
         {open(Girl::One, Activity::MakeUp, {"girl1/hair.png"}), makeUp(1, 5),
          next({"girl1/hair.png", {nullptr, "MakeUpG1/item_1/5.png"}})}},
        {"back home and in again: the look stays, a new item replaces the old",
         {open(Girl::One, Activity::MakeUp, {"girl1/hair.png"}), makeUp(0, 2), makeUp(2, 8),
          open(Girl::One, Activity::DressUp, {"girl1/hair.png", {"MakeUpG1/item_0/2.png", nullptr, "MakeUpG1/item_2/8.png"}}),
          open(Girl::One, Activity::MakeUp, {"girl1/hair.png", {"MakeUpG1/item_0/2.png", nullptr, "MakeUpG1/item_2/8.png"}}),
          makeUp(0, 9),
          next({"girl1/hair.png", {"MakeUpG1/item_0/9.png", nullptr, "MakeUpG1/item_2/8.png"}})}},
        {"a second hair style visit starts wet and its straightening replaces the style",
         {open(Girl::One, Activity::HairStyle, {"girl1/hairFrizzyCut.png"}), style(10),
          open(Girl::One, Activity::HairStyle, {"girl1/hairFrizzyCut.png"}),
          next({"HairStyles/item_0/10.png"}),  // left before any tool: the style stays
          open(Girl::One, Activity::HairStyle, {"girl1/hairFrizzyCut.png"}), straighten(),
          next({"girl1/hairStraight.png"})}},
        {"girl 1, then girl 2: each keeps her own",
         {open(Girl::One, Activity::MakeUp, {"girl1/hair.png"}), makeUp(0, 1),
          open(Girl::Two, Activity::MakeUp, {"girl2/hair.png"}), makeUp(3, 6),
          open(Girl::One, Activity::DressUp, {"girl1/hair.png", {"MakeUpG1/item_0/1.png"}}),
          open(Girl::Two, Activity::DressUp, {"girl2/hair.png", {nullptr, nullptr, nullptr, "MakeUpG1/item_3/6.png"}})}},
    };
    return orders;
}

class CarriedLookTest : public HairStyleTest {
protected:
    /// The game launched (so that the run has its look), the setting as given, the girl selection on screen.
    void start(bool carry) {
        ASSERT_TRUE(launch());
        settings::set(settings::carryLook, carry);
        settings::set(settings::isOnMain, true);
        runScene(GamePlaySceneSelection::createScene());
        frames(2);
    }

    void play(const Step& step) {
        switch (step.kind) {
        case Step::Open: openFromGirls(step.girl, step.activity); break;
        case Step::Next:
            tapNode(node("Next"));
            wait(0.6);
            break;
        case Step::Straighten: toStyling(); break;
        case Step::Style:
            toStyling();
            chooseStyle(step.item);
            break;
        case Step::MakeUpItem: putOn(step.category, step.item); break;
        }
    }

    void openFromGirls(Girl girl, Activity activity) {
        if (sceneName() != "GamePlaySceneSelection") {
            tapNode(dynamic_cast<DressUp*>(layer()) ? node(DressUp::Names::kHomeButton) : node("home"));
            wait(0.6);
        }
        ASSERT_EQ(sceneName(), "GamePlaySceneSelection");
        tapNode(node(girl == Girl::One ? "girl1" : "girl2"));
        tapNode(node("right"));
        wait(0.6);
        const char* buttons[] = {"btn1", "btn2", "btn3", "btn4"};
        tapNode(node(buttons[static_cast<int>(activity)]));
        wait(0.6);
        makeUpPage = 0;
    }

    /// Past the ad-loading overlay and the intro of the scene just entered.
    void settle() { wait(loadAd::kOverlaySeconds + 0.1); }

    void chooseStyle(int item) {
        tapNode(node("btn4"));
        HairStyle* s = sceneLayer<HairStyle>();
        ASSERT_NE(s, nullptr);
        for (int page = s->getCurrentPage(); page != item / HairStyle::kStylesPerPage; page = s->getCurrentPage())
            tapNode(node("up"));
        tapNode(s->thumbnail(0, item / HairStyle::kStylesPerPage, item % HairStyle::kStylesPerPage));
        wait(1.3);
    }

    void putOn(int category, int item) {
        MakeUp* s = sceneLayer<MakeUp>();
        ASSERT_NE(s, nullptr);
        tapNode(node(MakeUp::Names::kCategoryButtons[category]));
        const int page = item / MakeUp::kSlotsPerPage;
        for (; makeUpPage != page; makeUpPage = (makeUpPage + 1) % MakeUp::kPageCount) tapNode(node("up"));
        tapNode(s->thumbnail(category, page, item % MakeUp::kSlotsPerPage));
        wait(1.25);
    }

    ActivityScene* layer() const { return sceneLayer<ActivityScene>(); }

    /// What the girl of the scene on screen shows now.
    Shows shown(std::vector<std::string>& keep) const {
        eng::Sprite* hair = nullptr;
        std::array<eng::Sprite*, 4> makeUp{};
        if (auto* m = sceneLayer<MakeUp>()) {
            hair = m->hair();
            for (int c = 0; c < 4; ++c) makeUp[c] = m->target(c);
        } else if (auto* d = sceneLayer<DressUp>()) {
            hair = d->hair();
            for (int c = 0; c < 4; ++c) makeUp[c] = d->makeUp(c);
        } else {
            hair = dynamic_cast<eng::Sprite*>(node("hair"));  // hair style: only her hair counts
        }
        keep.clear();
        keep.push_back(hair && hair->isVisible() ? hair->getFile() : "(hidden)");
        for (eng::Sprite* s : makeUp) keep.push_back(s && s->isVisible() ? s->getFile() : "");
        Shows out;
        out.hair = keep[0].c_str();
        for (size_t c = 0; c < 4; ++c) out.makeUp[c] = keep[c + 1].empty() ? nullptr : keep[c + 1].c_str();
        return out;
    }

    static std::string text(const char* s) { return s ? s : "(hidden)"; }

    int makeUpPage = 0;  // make-up shares one page between its categories
};

}  // namespace

class CarriedLookOrderTest : public CarriedLookTest, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(CarriedLookOrderTest, EachSceneShowsWhatTheGirlWasGivenBeforeOnlyWithTheSettingOn) {
    const auto [index, carry] = GetParam();
    const PlayOrder& order = playOrders()[index];
    SCOPED_TRACE(std::string(order.name) + (carry ? ", setting on" : ", setting off"));
    start(carry);
    int entered = 0;
    for (const Step& step : order.steps) {
        play(step);
        if (step.kind != Step::Open && step.kind != Step::Next) continue;
        ++entered;
        SCOPED_TRACE("scene " + std::to_string(entered) + ", " + sceneName());
        Girl girl = Girl::One;
        if (auto* s = sceneLayer<HairStyle>()) girl = s->getGirl();
        if (auto* s = sceneLayer<MakeUp>()) girl = s->getGirl();
        if (auto* s = sceneLayer<DressUp>()) girl = s->getGirl();
        // With the setting off she comes as her scene file has her, whatever was done before.
        const Shows want = carry ? step.shows : Shows{ownHair(girl, sceneLayer<HairStyle>() != nullptr)};
        std::vector<std::string> keep;
        const Shows got = shown(keep);
        EXPECT_EQ(text(got.hair), text(want.hair)) << "her hair";
        if (!sceneLayer<HairStyle>()) {
            for (size_t c = 0; c < 4; ++c)
                EXPECT_EQ(text(got.makeUp[c]), text(want.makeUp[c])) << "make-up category " << c;
        }
        settle();
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(PlayOrders, CarriedLookOrderTest,
                         ::testing::Combine(::testing::Range<size_t>(0, playOrders().size()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
                             return "order" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_on" : "_off");
                         });

TEST_F(CarriedLookTest, ANewLaunchStartsBothGirlsAsTheyCome) {
    start(true);
    play(open(Girl::One, Activity::MakeUp, {}));
    settle();
    play(makeUp(0, 4));
    play(open(Girl::One, Activity::DressUp, {}));
    ASSERT_TRUE(sceneLayer<DressUp>()->makeUp(0)->isVisible()) << "the lips carried within the run";
    start(true);
    play(open(Girl::One, Activity::MakeUp, {}));
    ASSERT_NE(sceneLayer<MakeUp>(), nullptr);
    EXPECT_FALSE(sceneLayer<MakeUp>()->target(0)->isVisible()) << "the lips of the run before";
}

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// The mean colour difference of two 640 x 960 pictures over a design-space box.
double change(const Picture& a, const Picture& b, eng::Vec2 lo, eng::Vec2 hi) {
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(std::max(0.0f, lo.y)); y < static_cast<int>(std::min(959.0f, hi.y)); ++y)
        for (int x = static_cast<int>(std::max(0.0f, lo.x)); x < static_cast<int>(std::min(639.0f, hi.x)); ++x) {
            const size_t at = (static_cast<size_t>(a.height - 1 - y) * a.width + x) * 4;
            for (int k = 0; k < 3; ++k) sum += std::abs(a.rgba[at + k] - b.rgba[at + k]);
            ++count;
        }
    return count ? sum / count : 0;
}

/// A node's box as drawn, in design space.
std::pair<eng::Vec2, eng::Vec2> boxOf(const eng::Node* n) {
    return {n->convertToWorldSpace({0, 0}), n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height})};
}

class CarriedLookPhotoTest : public CarriedLookTest {
protected:
    void SetUp() override {
        CarriedLookTest::SetUp();
        ASSERT_TRUE(drawing.attach());
    }
    void TearDown() override {
        CarriedLookTest::TearDown();
        drawing.detach();
    }

    /// A style, lips and lenses, then the photo in dress-up.
    Picture playAndTakePhoto(bool carry) {
        start(carry);
        eng::Platform::get().seedRandom(7);
        for (const Step& step : {open(Girl::One, Activity::HairStyle, {}), style(1), next({}), makeUp(0, 5),
                                 makeUp(3, 2), next({})}) {
            play(step);
            if (step.kind == Step::Open || step.kind == Step::Next) settle();
        }
        wait(2);
        tapNode(node(DressUp::Names::kCameraButton));
        Picture p;
        EXPECT_TRUE(eng::decodePng((dataDir / DressUp::kPhotoFile).string(), p.width, p.height, p.rgba));
        return p;
    }

    salon_test::look::Drawing drawing;
};

}  // namespace

TEST_F(CarriedLookPhotoTest, ThePhotoShowsTheStyleAndTheMakeUpWhereHerHairAndFaceAre) {
    const Picture without = playAndTakePhoto(false);
    ASSERT_EQ(without.width, 640);
    const Picture with = playAndTakePhoto(true);
    ASSERT_EQ(with.width, 640);
    DressUp* scene = sceneLayer<DressUp>();
    ASSERT_NE(scene, nullptr);
    const auto [hairLo, hairHi] = boxOf(scene->hair());
    // The middle of the lips' box: its sides reach the jaw, where her own long hair hangs.
    const auto [lipsLo, lipsHi] = boxOf(scene->makeUp(0));
    const eng::Vec2 quarter = (lipsHi - lipsLo) * 0.25f;
    EXPECT_GT(change(without, with, hairLo, hairHi), 10) << "her hair";
    EXPECT_GT(change(without, with, lipsLo + quarter, lipsHi - quarter), 10) << "her lips";
    // Beside her, the wardrobe is the same in both pictures.
    EXPECT_LT(change(without, with, {0, 200}, {40, 700}), 1) << "the wardrobe beside her";
}
