#include "game/promotion/exitMenu.h"

#include "engine/action/Action.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "engine/services/UserDefault.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/BackKey.h"
#include "game/frame/Links.h"
#include "game/frame/SettingsKeys.h"
#include "game/promotion/FeedProbe.h"
#include "game/promotion/Promotion.h"
#include "game/promotion/PromotionTexts.h"
#include "game/scenefile/SceneLookup.h"

namespace {
using Names = exitMenu::Names;
constexpr const scenefile::FileNames& kDefaultFile = Names::kFiles[0];
constexpr const scenefile::FileNames& kPromotionFile = Names::kFiles[1];
constexpr float kDialogGlobalZ = 20;
constexpr float kSpriteRaise = 80;
constexpr int kReleaseTag = 0x6a7e;  // the gate's release after a close

bool hits(const eng::Node* button, eng::Vec2 inBox) {
    return button && button->getBoundingBox().containsPoint(inBox);
}
}  // namespace

exitMenu* exitMenu::createExitMenu(eng::Menu* menu, eng::Layer* host) {
    return createWithRole(menu, host, kSceneExitDialog);
}

exitMenu* exitMenu::createWithRole(eng::Menu* menu, eng::Layer* host, const ExitDialogRole& role) {
    return eng::createObject<exitMenu>(menu, host, role);
}

exitMenu::~exitMenu() {
    // The back key is heard at a fixed priority, which does not go with the node: take it
    // away here so that a scene which forgot to remove its listeners cannot call a dead dialog.
    backkey::stop(keyListener);
}

bool exitMenu::init(eng::Menu* hostMenu, eng::Layer* host, const ExitDialogRole& dialogRole) {
    if (!loadAd::init()) return false;
    role = dialogRole;
    menu = hostMenu;
    hostLayer = host;
    onMain = settings::get(settings::isOnMain);
    onLoading = settings::get(settings::isOnLoading);
    exitImageFlag = settings::get(settings::downloadExitImageComplete);
    if (role.announcesItself) setSceneScale(hostLayer);

    if (role.ownsInput) {
        touchListener = eng::EventListenerTouchOneByOne::create();
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return onTouchBegan(t); };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    }

    if (role.announcesItself) {
        Promotion::instance()->callForLinks();
        SendMessageWithParams(message::kShowAd, nullptr);
        setSceneScale(hostLayer);
        if (onMain || onLoading) SendMessageWithParams(message::kHideAd, nullptr);
    }

    inputHold = true;
    exitRow = 0;
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(role.inputHoldSeconds), eng::CallFunc::create([this] { inputHold = false; })}));

    // The panel's dialog is built when its owner says so.
    if (!role.ownsInput) return true;
    // The exit rules text is read when the probe has answered: only then is it used.
    if (!exitImageFlag) loadDefault();
    else promotion::sendFeedProbe(this, [this](bool ok) { onHttpRequestCompleted(ok); });
    return true;
}

bool exitMenu::loadDialogFile(const scenefile::FileNames& names) {
    eng::SceneFile loaded = eng::SceneReader::load(names.file);
    if (!loaded.ok()) eng::log(eng::LogLevel::Error, "exit dialog: %s", loaded.error.c_str());
    dialogRoot = loaded.root.get();
    dialogRoot->setPosition(320, 480);
    dialogRoot->setAnchorPoint({0.5f, 0.5f});
    dialogRoot->setGlobalZOrder(kDialogGlobalZ);
    addChild(dialogRoot, 0);
    dialogTimeline = loaded.timeline;
    dialogRoot->runAction(dialogTimeline.get());
    dialogTimeline->gotoFrameAndPause(0);
    dialogTimeline->setAnimationEndCallback([this] {
        if (open && dialogTimeline->getCurrentAnimationName() == Names::kIn) fullyIn = true;
    });
    box = scenefile::require(dialogRoot, names, Names::kBox);
    yes = box ? scenefile::require(dialogRoot, names, Names::kYes) : nullptr;
    no = box ? scenefile::require(dialogRoot, names, Names::kNo) : nullptr;
    return loaded.ok();
}

void exitMenu::registerBackKey() {
    if (keyListener || !role.ownsInput) return;
    keyListener = backkey::listen(this, &exitMenu::onBackKey, kBackKeyPriority);
}

void exitMenu::loadDefault() {
    inputHold = false;
    open = false;
    registerBackKey();
    loadDialogFile(kDefaultFile);
    raiseSprite();
}

void exitMenu::raiseSprite() {
    if (eng::Node* sprite = box ? scenefile::require(dialogRoot, kDefaultFile, Names::kSprite) : nullptr)
        sprite->setPositionY(sprite->getPositionY() + kSpriteRaise);
}

void exitMenu::onHttpRequestCompleted(bool succeeded) {
    if (!succeeded || !exitImageFlag) {
        loadDefault();
        return;
    }
    const std::string exitRules = settings::get(settings::rulesExitMetaResponce);
    loadDialogFile(kPromotionFile);
    inputHold = false;
    rate = box ? scenefile::require<eng::Sprite>(dialogRoot, kPromotionFile, Names::kRate) : nullptr;
    exitIcon1 = box ? scenefile::require<eng::Sprite>(dialogRoot, kPromotionFile, Names::kIcon1) : nullptr;
    exitIcon2 = box ? scenefile::require<eng::Sprite>(dialogRoot, kPromotionFile, Names::kIcon2) : nullptr;
    const promotion::ExitRules parsed = promotion::parseExitRules(exitRules);
    exitAppIds = parsed.appIds;
    imageAddress = parsed.imageAddress;
    inputHold = false;
    open = false;
    registerBackKey();

    const std::string imagePath = promotion::usableImagePath(settings::get(settings::exitImagePath));
    if (imagePath == "NULL") {
        // No icon sheet: the default dialog takes over; the first root stays, out of view.
        loadDialogFile(kDefaultFile);
        raiseSprite();
        rate = nullptr;
        exitIcon1 = nullptr;
        exitIcon2 = nullptr;
        return;
    }
    for (eng::Sprite* icon : {exitIcon1, exitIcon2})
        if (icon) icon->setTexture(imagePath);
}

void exitMenu::drawExitRow() {
    if (!hasExitIcons()) return;
    exitRow = eng::Platform::get().randomInt() & 1;
    const float y = kCellSize * static_cast<float>(exitRow);
    exitIcon1->setTextureRect({0, y, kCellSize, kCellSize});
    exitIcon2->setTextureRect({kCellSize, y, kCellSize, kCellSize});
}

void exitMenu::openDialog() {
    open = true;
    fullyIn = false;
    SendMessageWithParams(message::kHideAd, nullptr);
    // Held, not closed: nothing but this dialog's going opens the gate (see Animations.h).
    // A release still pending from a close within the last 0.5 s must not fire under it.
    stopActionByTag(kReleaseTag);
    holdSceneTouch();
    if (dialogTimeline) dialogTimeline->play(Names::kIn, false);
    if (menu) menu->setEnabled(false);
}

void exitMenu::close(const std::string& link, bool byButton) {
    open = false;
    fullyIn = false;
    onLoading = settings::get(settings::isOnLoading);
    if (role.asksBannerBack) {
        SendMessageWithParams(message::kShowAd, nullptr);
        setSceneScale(hostLayer);
    }
    // Under the panel a button's close hides the banner whatever the flags say.
    if (onMain || onLoading || (byButton && !role.asksBannerBack)) SendMessageWithParams(message::kHideAd, nullptr);
    if (dialogTimeline) dialogTimeline->play(Names::kOut, false);
    if (menu && !role.menuWithGate) menu->setEnabled(true);
    if (!link.empty()) links::openLink(link);
    eng::Action* release = eng::Sequence::create({eng::DelayTime::create(kGateReopenSeconds), eng::CallFunc::create([this] {
                                                      if (menu && role.menuWithGate) menu->setEnabled(true);
                                                      releaseSceneTouch();
                                                  })});
    release->setTag(kReleaseTag);
    runAction(release);
}

void exitMenu::onBackKey() {
    // Before the dialog is built (the probe is pending) the back key does nothing.
    if (!dialogRoot) return;
    if (open) {
        close("", false);
        return;
    }
    drawExitRow();
    openDialog();
}

bool exitMenu::onTouchBegan(eng::Touch* touch) {
    // Buttons answer only while the dialog is fully in: a tap on a button sliding out (after
    // back or "no") must not close it twice or quit the game.
    if (inputHold || !box || !fullyIn) return false;
    const eng::Vec2 inBox = box->convertToNodeSpace(touch->getLocation());
    const bool hitNo = hits(no, inBox), hitRate = hits(rate, inBox), hitIcon1 = hits(exitIcon1, inBox),
               hitIcon2 = hits(exitIcon2, inBox), hitYes = hits(yes, inBox);
    if (hitNo) close("", true);
    if (hitRate) close(links::storePage(settings::get(settings::ownStoreId)), true);
    if (hitIcon1) close(links::storePage(exitAppIds[exitRow == 0 ? 0 : 2]), true);
    if (hitIcon2) close(links::storePage(exitAppIds[exitRow == 0 ? 1 : 3]), true);
    if (hitYes) {
        // Whatever was written reaches the disk before the process goes.
        eng::UserDefault::getInstance()->flush();
        eng::Director::getInstance()->end();
        eng::Platform::get().end(0);
    }
    return false;
}
