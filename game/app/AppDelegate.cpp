#include "game/app/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "game/app/AssetManifest.h"
#include "game/app/SearchPaths.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/NDKHelper.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenes/activities/DressUp.h"
#include "game/scenes/navigation/Policy.h"

namespace {
constexpr const char* kViewName = "thisGame";
// The splash's pink: where no scene draws (the policy scene shows nothing of its own) the
// screen is the game's, never a black hole.
constexpr eng::Color4B kBackdrop{0xF7, 0xB6, 0xC2, 255};
}  // namespace

AppDelegate::~AppDelegate() { Look::install(nullptr); }

void AppDelegate::initGLContextAttrs() { eng::Application::setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(eng::GLView::create(kViewName));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setClearColor(kBackdrop);
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ExactFit);
    for (const char* path : kGameSearchPaths) eng::FileUtils::getInstance()->addSearchPath(path);
    sceneFiles_.start(gameSceneFiles(), gameParticleFiles(), gameImageAndSoundFiles());
    // A launch is a new run: both girls come as they are.
    look_.clear();
    Look::install(&look_);
    // A photo cut short by a kill leaves its temporary file; nothing else would remove it.
    eng::removeCaptureLeftovers(DressUp::kPhotoFile);

    // The policy scene writes the launch defaults (banner keys included) before the banner
    // request goes out, so the host's answer is never overwritten by them.
    eng::Scene* first = Policy::createScene();
    settings::set(settings::isAdLoaded, false);
    SendMessageWithParams(message::kLoadAdMobBanner, nullptr);
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    // The process may be killed in the background without another word.
    eng::UserDefault::getInstance()->flush();
}

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }
