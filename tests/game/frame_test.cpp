// The base-layer services every scene shares: banner squeeze, touch gate, sound, overlay.
#include <cctype>

#include "GameTest.h"
#include "ProbeLayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"

using namespace salon_test;

namespace {

// One row gives what is known about the banner, the screen it meets, and what `setSceneScale` must
// then send and do to the layer.
struct SqueezeCase {
    const char* what;
    bool bannerReported;
    int bannerHeight;
    bool bannerAllowed;
    float frameHeight;
    // What a single `setSceneScale` call sends; the test calls it three times and expects this
    // list three times over.
    std::vector<std::string> expectedNames;
    // When false, the anchor must still be at the centre and `expectedScaleY` is not read.
    bool squeezed;
    float expectedScaleY;
};

// The scale is 1 - height / frame height, held between 0 and 1: 100 px of 1920 leaves about 0.948.
// Unclamped, -50 of 960 would give about 1.05 and enlarge the layer, and 5000 of 960 would give
// about -4.2 and turn it upside down.
const SqueezeCase kSqueezeCases[] = {
    {"banner of 0 reported", true, 0, false, 960, {"showAd"}, true, 1.0f},
    {"100 px banner on a 1920 px screen", true, 100, true, 1920, {"showAd"}, true, 1.0f - 100.0f / 1920.0f},
    {"no banner, not allowed", false, 0, false, 960, {}, false, 1.0f},
    {"no banner yet, allowed", false, 0, true, 960, {"loadAdMobBanner"}, false, 1.0f},
    {"negative height is clamped, not enlarging", true, -50, false, 960, {"showAd"}, true, 1.0f},
    {"height over the screen is clamped, not flipping", true, 5000, false, 960, {"showAd"}, true, 0.0f},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// `SqueezeCase`; failures then print the row's text.
void PrintTo(const SqueezeCase& c, std::ostream* os) { *os << c.what; }

class SqueezeTest : public GameTest, public ::testing::WithParamInterface<SqueezeCase> {};

}  // namespace

TEST_P(SqueezeTest, SetSceneScale) {
    const SqueezeCase& c = GetParam();
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // The width follows from the height at 2:3, the proportions of the 640 x 960 design, so
    // ExactFit stretches both axes alike: a height of 1920 gives 1280 x 1920.
    view->setFrameSize({c.frameHeight * 2 / 3, c.frameHeight});
    view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::ExactFit);
    // Despite its name, `settings::scaleY` holds a flag here, that a banner was reported; the
    // height itself goes into `adData`.
    settings::set(settings::scaleY, c.bannerReported);
    settings::set(settings::adData, c.bannerHeight);
    settings::set(settings::bannerAllowed, c.bannerAllowed);

    ProbeLayer* layer = ProbeLayer::create();
    // Repeated calls must set the scale, not multiply it: with 100 px of 1920 the result stays
    // about 0.948, where compounding would end near 0.852.
    for (int call = 0; call < 3; ++call) layer->setSceneScale(layer);

    std::vector<std::string> expected;
    for (int call = 0; call < 3; ++call)
        expected.insert(expected.end(), c.expectedNames.begin(), c.expectedNames.end());
    EXPECT_EQ(sentNames(), expected) << c.what;
    if (c.squeezed) {
        // A squeezed layer scales about its bottom-left corner, not its centre.
        EXPECT_EQ(layer->getAnchorPoint(), (eng::Vec2{0, 0})) << c.what;
        EXPECT_FLOAT_EQ(layer->getScaleY(), c.expectedScaleY) << c.what;
    } else {
        EXPECT_EQ(layer->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f})) << c.what;
    }
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f) << c.what;

    size_t bannerEntries = 0;
    // The comparison adds 0 or 1, so this counts the callbacks registered under the banner's
    // group.
    for (const NDKCallbackNode& entry : NDKHelper::GetSelectors()) bannerEntries += entry.getGroup() == "bannerSel";
    const bool requested = !c.bannerReported && c.bannerAllowed;
    // Three requests went out, yet one callback may remain; a count of 3 would mean that
    // registrations pile up with each call.
    EXPECT_EQ(bannerEntries, requested ? 1u : 0u) << c.what;
    if (requested) {
        EXPECT_EQ(sent.front().params, R"({"bundleid":"loadADMob"})");
        EXPECT_EQ(NDKHelper::GetSelectors().front().getName(), "returnFromBanner");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SqueezeTest, ::testing::ValuesIn(kSqueezeCases),
                         [](const ::testing::TestParamInfo<SqueezeCase>& info) {
                             // GoogleTest refuses spaces and punctuation in case names, so just
                             // letters and digits are kept. The results must still differ from row
                             // to row, which a new row has to respect.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(GameTest, AScreenOfNoHeightSqueezesNothing) {
    // A view refuses a frame of no size, so the guard is reached only through the scale itself.
    EXPECT_FLOAT_EQ(loadBanner::squeezeFor(100, 0), 1.0f);
    // Put straight into the formula, this height would give 1 - 100 / -5 = 21.
    EXPECT_FLOAT_EQ(loadBanner::squeezeFor(100, -5), 1.0f);
}

TEST_F(GameTest, SqueezeWritesItsLogLines) {
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 96);
    ProbeLayer* layer = ProbeLayer::create();
    layer->setSceneScale(layer);
    // Whole lines are compared, spelling and decimals included, so rewording a log message breaks
    // this. The last value is 1 - 96 / 960 = 0.9.
    for (const char* line : {"ad size form java 96.000000", "device scene height 960", "scale of scene 0.900000"})
        EXPECT_NE(std::find(logs.begin(), logs.end(), line), logs.end()) << line;
}

// ---- the touch gate and the scene change ----------------------------------------------------

TEST_F(GameTest, EverySceneConstructionOpensTheGate) {
    // Closed first, so that an open gate afterwards can come from nothing but the construction of
    // the layer.
    settings::set(settings::touchState, false);
    ProbeLayer* layer = ProbeLayer::create();
    EXPECT_TRUE(layer->isSceneTouchEnable());
    layer->disableSceneTouch();
    EXPECT_FALSE(settings::get(settings::touchState));
    layer->enableSceneTouch();
    EXPECT_TRUE(settings::get(settings::touchState));
}

TEST_F(GameTest, RunSceneFadesForHalfASecondAndNoInputArrivesMeanwhile) {
    runScene(ProbeLayer::createScene());
    ProbeLayer* first = sceneLayer<ProbeLayer>();
    ASSERT_NE(first, nullptr);
    eng::Scene* next = ProbeLayer::createScene();
    int touches = 0;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { ++touches; return true; };
    // Tied to the incoming scene, the listener would count taps during the fade if they were
    // delivered.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, next);

    first->runScene(next);
    frames(1);
    ASSERT_TRUE(eng::Director::getInstance()->isInTransition());
    // A tap takes two frames, so 1 + 28 frames pass here, just under the 30 of a half-second fade;
    // the two frames that follow carry it past the end.
    for (int i = 0; i < 14; ++i) tap({320, 480});
    EXPECT_EQ(touches, 0);
    frames(2);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    // The same tap now counts, which shows that the earlier zero came from the fade and not from a
    // listener that could not be hit.
    tap({320, 480});
    EXPECT_EQ(touches, 1);
}

// ---- sound ----------------------------------------------------------------------------------

namespace {

// The sound tests tap at (100, 100), so the position given here and their taps must change
// together.
eng::MenuItemImage* addSoundButtonTo(ProbeLayer* layer) {
    layer->addSoundButton(100, 100, layer);
    return layer->getSoundItem();
}

std::string imageOf(eng::MenuItemImage* item) { return item->getNormalImage()->getFile(); }

}  // namespace

TEST_F(GameTest, SoundToggleFlipsImageVolumeAndSettingWhenTheGateIsOpen) {
    settings::set(settings::soundState, true);
    runScene(ProbeLayer::createScene());
    ProbeLayer* layer = sceneLayer<ProbeLayer>();
    eng::MenuItemImage* item = addSoundButtonTo(layer);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(imageOf(item), "soundOn.png");

    tap({100, 100});
    EXPECT_FALSE(settings::get(settings::soundState));
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(imageOf(item), "soundOff.png");
    // The pressed look has to change too, or a finger held on the button would show the old state.
    EXPECT_EQ(item->getSelectedImage()->getFile(), "soundOff.png");
    // Half a second lets the bounce of the first tap play out before the second.
    frames(30);
    tap({100, 100});
    EXPECT_TRUE(settings::get(settings::soundState));
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(imageOf(item), "soundOn.png");
}

TEST_F(GameTest, SoundToggleWithTheGateClosedOnlyBounces) {
    settings::set(settings::soundState, true);
    runScene(ProbeLayer::createScene());
    ProbeLayer* layer = sceneLayer<ProbeLayer>();
    eng::MenuItemImage* item = addSoundButtonTo(layer);
    layer->disableSceneTouch();
    tap({100, 100});
    // Few enough frames to catch the button in mid-bounce, while its scale is still below 1.
    frames(5);
    EXPECT_LT(item->getScale(), 1.0f) << "the bounce runs";
    EXPECT_TRUE(settings::get(settings::soundState));
    EXPECT_EQ(imageOf(item), "soundOn.png");
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    frames(30);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f) << "and comes back";
}

TEST_F(GameTest, MusicOnlyWhenSoundIsOnEffectsAlways) {
    settings::set(settings::soundState, false);
    {
        Music music;
        // Read before any play call, so the silence comes from constructing `Music` with the sound
        // off.
        EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
        music.playbackGroundMusic("sounds/bg.mp3");
        music.playEffect("sounds/selection.mp3");
    }
    size_t musicStarts = 0;
    for (const eng::AudioEvent& e : sounds) musicStarts += e.kind == eng::AudioEvent::Kind::Music;
    EXPECT_EQ(musicStarts, 0u);
    ASSERT_EQ(effects(), (std::vector<std::string>{"sounds/selection.mp3"}));

    settings::set(settings::soundState, true);
    // A fresh object, built after the setting changed, since construction is where the volume was
    // seen to follow it.
    Music music;
    music.playbackGroundMusic("sounds/bg.mp3");
    ASSERT_EQ(sounds.back().kind, eng::AudioEvent::Kind::Music);
    EXPECT_TRUE(sounds.back().loop);
    EXPECT_EQ(sounds.back().file, "sounds/bg.mp3");
}

TEST_F(GameTest, HiddenSoundButtonTakesNoTaps) {
    settings::set(settings::soundState, true);
    runScene(ProbeLayer::createScene());
    ProbeLayer* layer = sceneLayer<ProbeLayer>();
    addSoundButtonTo(layer);
    layer->hideSoundBtn();
    // The setting stays on here, and the same tap after `showSoundBtn` turns it off, so the point
    // was right and hiding made the difference.
    tap({100, 100});
    EXPECT_TRUE(settings::get(settings::soundState));
    layer->showSoundBtn();
    tap({100, 100});
    EXPECT_FALSE(settings::get(settings::soundState));
}

// ---- the ad-loading overlay -----------------------------------------------------------------

namespace {

eng::Scene* sceneWithOverlay() {
    eng::Scene* scene = ProbeLayer::createScene();
    auto* layer = static_cast<ProbeLayer*>(scene->getChildren().front());
    // Starting the overlay from the enter hook makes its three seconds run from the moment the
    // scene is entered, not from when it was built.
    layer->onEnterHook = [](ProbeLayer* self) { self->loadInterAd(self, nullptr); };
    return scene;
}

size_t adSelectorEntries() {
    size_t n = 0;
    for (const NDKCallbackNode& entry : NDKHelper::GetSelectors()) n += entry.getGroup() == "AdSelectors";
    return n;
}

}  // namespace

TEST_F(GameTest, OverlayGoesAfterThreeSecondsAndAsksForOneInterstitial) {
    runScene(ProbeLayer::createScene());
    sceneLayer<ProbeLayer>()->runScene(sceneWithOverlay());
    frames(1);  // the scene enters as the fade starts
    ProbeLayer* layer = sceneLayer<ProbeLayer>();
    ASSERT_NE(layer->background, nullptr);
    EXPECT_FLOAT_EQ(layer->background->getRotation(), 90);
    // On the 640 x 960 design these are fractions of the screen: 153.6 is 0.16 of the height, and
    // the title's 604.8 is 0.63.
    EXPECT_EQ(layer->progressBar->getPosition(), (eng::Vec2{320, 153.6f}));
    EXPECT_EQ(layer->title->getPosition(), (eng::Vec2{320, 604.8f}));
    EXPECT_EQ(layer->progressBar->getLocalZOrder(), 30);
    EXPECT_FALSE(settings::get(settings::touchState));

    // The entering frame does not count towards the waits, so 179 frames make 2.983 s, one frame
    // short of the end. The bar has filled for 1.983 s of its 3 s, or 66.1 %.
    frames(179);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u);
    EXPECT_NEAR(layer->progressBar->getPercentage(), 66.1f, 1.0f) << "filling since 1 s, 3 s to full";
    frames(1);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
    EXPECT_EQ(sent.back().params, R"({"bundleid":"loadADMob"})");
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "background, title, strip and bar removed";
    EXPECT_EQ(adSelectorEntries(), 1u);
    // Ten more seconds would reveal a request that repeats.
    frames(600);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
}

TEST_F(GameTest, LeavingWithinThreeSecondsSendsNothing) {
    runScene(sceneWithOverlay());
    // About 1.7 s, so the overlay is still waiting when its scene is left.
    frames(100);
    sceneLayer<ProbeLayer>()->runScene(ProbeLayer::createScene());
    // Long past the moment the abandoned overlay would have sent its request.
    frames(600);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u);
    EXPECT_TRUE(settings::get(settings::touchState)) << "the next scene's construction reopened the gate";
}

TEST_F(GameTest, EnteringTwiceLeavesOneAdSelectorsEntry) {
    runScene(sceneWithOverlay());
    // 200 frames outlast the first overlay, and the 250 after the change outlast the second, so
    // both get to send their request.
    frames(200);
    sceneLayer<ProbeLayer>()->runScene(sceneWithOverlay());
    frames(250);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 2u);
    // The second registration must not add to the first, although two requests were sent.
    EXPECT_EQ(adSelectorEntries(), 1u);
}
