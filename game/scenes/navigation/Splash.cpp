/*
 * Builds the loading scene and moves on to the main menu by itself. init resets the stored
 * promotion settings, works out screen positions and then calls showLoading, which adds the two
 * pictures and starts the timer. Once the scene's transition has finished, the images for the main
 * menu and three other tables are preloaded while that timer is pending. When it fires, the layer
 * asks for the main menu scene.
 */
#include "game/scenes/navigation/Splash.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/frame/Music.h"
#include "game/frame/SceneFactory.h"
#include "game/frame/ScenePreload.h"
#include "game/frame/SettingsKeys.h"
#include "game/promotion/exitMenu.h"
#include "game/promotion/mainAd.h"
#include "game/scenes/navigation/MainMenu.h"

Splash* Splash::create() { return eng::createObject<Splash>(); }
eng::Scene* Splash::createScene() { return makeSceneWithLayer<Splash>("Splash"); }

bool Splash::init() {
    if (!loadAd::init()) return false;
    eng::Director::getInstance()->getTextureCache()->removeAllTextures();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Has to be set before showLoading, which places the title here. On a 640 x 960 view it is
    // (320, 604.8): half the height, 480, plus 13 percent, 124.8.
    splashTitlePosition = {visible.width / 2, visible.height / 2 + visible.height * 13 / 100};
    lowerPoint = {visible.width / 2, visible.height / 2 - visible.height * 34 / 100};
    // No promotion feed is cached at launch.
    for (settings::StringKey key : {settings::rulesMetaResponce, settings::rulesExitMetaResponce,
                                    settings::exitImagePath, settings::adImagePath, settings::newImagePath})
        settings::set(key, "NULL");
    settings::set(settings::laodingImages, true);
    settings::set(settings::downloadAdImageComplete, false);
    settings::set(settings::downloadExitImageComplete, false);
    settings::set(settings::downloadThumbImageComplete, false);
    eng::log(eng::LogLevel::Debug, "splash entry here  splash entry here....1");
    showLoading();
    return true;
}

namespace {
// The promotion panel's exit dialog as it is made without promotion data (the other file only
// with it).
constexpr scenefile::SceneNames kPreloadedExitDialog{"exitMenu", {}, {}, {}, std::span(exitMenu::Names::kFiles, 1)};
}  // namespace

void Splash::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The main menu is the largest scene (about 40 MB of images): loaded here, over the 2.5 s
    // the picture shows, its fade has nothing left to upload.
    for (const scenefile::SceneNames* table :
         {&MainMenu::Names::kTable, &mainAd::Names::kTable, &kPreloadedExitDialog, &Music::Names::kTable})
        preloadSceneImages(*table);
}

void Splash::showLoading() {
    disableSceneTouch();
    setSceneScale(this);
    eng::log(eng::LogLevel::Debug, "splash entry here  splash entry here....2");
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    splashBackground = eng::Sprite::create(Names::kBackground);
    // A picture that cannot be created is skipped; the timer below is started regardless, so the
    // main menu still follows.
    if (splashBackground) {
        splashBackground->setPosition(visible.width / 2, visible.height / 2);
        // On a view taller than it is wide, such as 640 x 960, the background is given a quarter
        // turn.
        if (visible.width < visible.height) splashBackground->setRotation(90);
        addChild(splashBackground, kOverlayZ);
    }
    splashTitle = eng::Sprite::create(Names::kTitle);
    if (splashTitle) {
        splashTitle->setPosition(splashTitlePosition);
        addChild(splashTitle, kOverlayZ);
    }
    // The callback keeps a bare this, so it belongs on an action run by this same layer.
    runAction(eng::Sequence::create({eng::DelayTime::create(kShowSeconds),
                                     eng::CallFunc::create([this] { runScene(MainMenu::createScene()); })}));
}
