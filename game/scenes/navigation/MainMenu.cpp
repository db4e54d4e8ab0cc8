/*
 * Runs the title screen from loading to the hand-over to the girl selection. init loads the scene
 * file, the timelines and the trail and registers the listeners; onEnter puts the loaded parts
 * into the layer and creates the promotion panel; the animations start only after the enter
 * transition. The order matters, since onEnter uses what init loaded without loading it again.
 * Touches pass through touchBegan, which is gated by the scene's touch state and the shared
 * isAdShowing setting.
 */
#include "game/scenes/navigation/MainMenu.h"

#include "engine/action/Action.h"
#include "engine/anim/SceneReader.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Physics.h"
#include "engine/services/FileLookups.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/Links.h"
#include "game/frame/SettingsKeys.h"
#include "game/promotion/mainAd.h"
#include "game/scenefile/SceneLookup.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

namespace {
using Names = MainMenu::Names;
// Entry 0 must stay the main scene file, because the node lookups in init are made against it.
constexpr const scenefile::FileNames& kMainFile = Names::kFiles[0];
constexpr eng::Vec2 kSoundButton{196.52f, 772.68f};
// Drawing order in the layer: scene root 0, trail 6, cover 20, panel 30, so the panel lies over
// the rest.
constexpr int kTrailZ = 6;
constexpr int kCoverZ = 20;
constexpr int kPanelZ = 30;
constexpr float kWallExtraHeight = 200;
}  // namespace

MainMenu* MainMenu::create() { return eng::createObject<MainMenu>(); }

eng::Scene* MainMenu::createScene() {
    // Kept as a named local so that it lasts through create() and the building of the scene.
    const eng::FileLookups::Batch lookups;  // as makeSceneWithLayer
    MainMenu* layer = create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::createWithPhysics();
    if (!scene) return nullptr;
    scene->setName("MainMenu");
    layer->setName("MainMenu");
    scene->addChild(layer);
    return scene;
}

bool MainMenu::init() {
    if (!loadAd::init()) return false;
    eng::Director* director = eng::Director::getInstance();
    // The purge comes before the scene file is loaded, so it cannot drop textures this menu has
    // just brought in.
    director->getTextureCache()->removeAllTextures();
    panelShowing = false;

    // Invisible walls: data only, nothing moves under physics.
    const eng::Size visible = director->getVisibleSize();
    // A 640 by 960 view gives walls of 640 by 1160, with their node at (320, 580).
    const eng::Size walls{visible.width, visible.height + kWallExtraHeight};
    if (eng::Node* edge = eng::Node::create()) {
        edge->setPhysicsBody(eng::PhysicsBody::createEdgeBox(walls, {0.1f, 0.5f, 0.5f}, 3));
        edge->setPosition(walls.width / 2, walls.height / 2);
        addChild(edge);
    }

    eng::EventDispatcher* events = director->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(
        eng::EventListenerAcceleration::create([](const eng::Acceleration&, eng::Event*) {}), this);
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event*) { moveTrail(t); };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { stopTrail(); };
    // Cancelled is handled like ended, so an interrupted touch does not leave the trail emitting.
    listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { stopTrail(); };
    events->addEventListenerWithSceneGraphPriority(listener, this);

    heartTrail = eng::ParticleSystem::create(Names::kHeartTrail);

    eng::SceneFile file = eng::SceneReader::load(Names::kSceneFile);
    // The RefPtr members keep the root and its timeline alive until onEnter attaches them; nothing
    // in the layer holds them yet.
    sceneRoot = file.root;
    sceneTimeline = file.timeline;
    sceneRoot->setPosition(0, 0);

    girl1 = scenefile::require(sceneRoot.get(), kMainFile, Names::kGirl1);
    // When a girl is missing her timeline stays null, which the intro callbacks check before
    // playing.
    if (girl1) {
        girl1Timeline = eng::SceneReader::createTimeline(Names::kGirl1File);
        girl1->runAction(girl1Timeline.get());
    }
    girl2 = scenefile::require(sceneRoot.get(), kMainFile, Names::kGirl2);
    if (girl2) {
        girl2Timeline = eng::SceneReader::createTimeline(Names::kGirl2File);
        girl2->runAction(girl2Timeline.get());
    }
    playButton = scenefile::require(sceneRoot.get(), kMainFile, Names::kPlay);
    moreGamesButton = scenefile::require(sceneRoot.get(), kMainFile, Names::kMoreGames);
    scenefile::require(sceneRoot.get(), kMainFile, Names::kRateUs);  // looked up at every touch; said once here
    return true;
}

void MainMenu::onEnter() {
    playbackGroundMusic(Names::kMusic);
    addSoundButton(kSoundButton, this);
    heartTrail->setPosition(320, 480);
    addChild(heartTrail.get(), kTrailZ);
    // Stopped as soon as it is added, so no hearts appear until a touch calls resetSystem.
    heartTrail->stopSystem();
    addChild(sceneRoot.get(), 0);
    sceneRoot->runAction(sceneTimeline.get());
    blackCover = eng::Sprite::create(Names::kCoverImage);
    if (blackCover) {
        blackCover->setAnchorPoint({0, 0});
        blackCover->setScale(9.8f, 10.0f);
        blackCover->setPosition(0, 960);
        addChild(blackCover, kCoverZ);
    }
    // Policy starts the run with banners disallowed; from here on they are allowed, while this
    // scene hides its own with kHideAd below.
    settings::set(settings::bannerAllowed, true);
    promotionPanel = mainAd::createmainAd(nullptr, this);
    // touchBegan refuses touches while this is true, so it is cleared on entry.
    settings::set(settings::isAdShowing, false);
    settings::set(settings::isOnMain, true);
    SendMessageWithParams(message::kHideAd, nullptr);
    setScaleY(1);  // the main menu always fills the screen: no banner
    if (promotionPanel) addChild(promotionPanel, kPanelZ);
    // The base runs last and so finds the settings written and the children in place.
    loadAd::onEnter();
}

void MainMenu::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    playEffect(Names::kWelcomeSound);
    eng::Timeline* scene = sceneTimeline.get();
    eng::Timeline* first = girl1Timeline.get();
    eng::Timeline* second = girl2Timeline.get();
    // After 1.5 s girl 1 starts her intro and "title" plays once; at about 2.17 s the scene loop
    // and both girls' breathing take over. Girl 2 has no intro, so nothing is played on her
    // timeline before that.
    runAction(eng::Sequence::create({eng::DelayTime::create(kIntroDelaySeconds), eng::CallFunc::create([first, scene] {
                                         if (first) first->play(Names::kGirl1Intro, true);
                                         scene->play(Names::kTitleAnimation, false);
                                     }),
                                     eng::DelayTime::create(kTitleSeconds),
                                     eng::CallFunc::create([first, second, scene] {
                                         scene->play(Names::kLoopAnimation, true);
                                         if (first) first->play(Names::kGirl1Breath, true);
                                         if (second) second->play(Names::kGirl2Breath, true);
                                     })}));
}

bool MainMenu::touchBegan(eng::Touch* touch) {
    // Read afresh at each touch, because the setting can change while the menu is open.
    panelShowing = settings::get(settings::isAdShowing);
    if (!isSceneTouchEnable() || panelShowing) return false;
    const eng::Vec2 world = touch->getLocation();
    heartTrail->resetSystem();
    heartTrail->setPosition(convertToNodeSpace(world));

    // Each test stands on its own: overlapping boxes act in this order.
    eng::Node* rateUs = sceneRoot->getChildByName(Names::kRateUs);
    if (scenefile::hits(rateUs, world)) openStorePage(&links::rateThisGame);
    if (scenefile::hits(moreGamesButton, world)) openStorePage(&links::openMakerPage);
    // A tap on a store button alone ends here with true, the trail still running.
    if (!scenefile::hits(playButton, world)) return true;

    stopAllEffect();
    playEffect(Names::kSelectionSound);
    // All input stops here; the gate stays closed until the girl selection is made.
    eng::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    disableSceneTouch();
    // The sequence runs on the button, not on the layer, so the stopAllActions call inside it does
    // not stop the sequence that is making it.
    playButton->runAction(eng::Sequence::create({eng::DelayTime::create(kPlayDelaySeconds), eng::CallFunc::create([this] {
                                                     stopAllActions();
                                                     runScene(GamePlaySceneSelection::createScene());
                                                 })}));
    return false;
}

void MainMenu::openStorePage(bool (*open)()) {
    // Silences effects still sounding, such as the welcome voice, so that the button sound is
    // heard alone.
    stopAllEffect();
    playEffect(Names::kSelectionSound);
    open();
}

// The trail is a child of this layer, so the touch's world position has to be converted to the
// layer's space.
void MainMenu::moveTrail(eng::Touch* touch) { heartTrail->setPosition(convertToNodeSpace(touch->getLocation())); }

void MainMenu::stopTrail() { heartTrail->stopSystem(); }
