/*
 * Builds the promotion panel and decides which of its windows shows. Creation reads the stored
 * flags, loads the scene and may send two probes; the replies choose between promotion image,
 * policy window or nothing, and between the two forms of exit dialog. Input is held back in three
 * ways: inputHold mutes this panel's own touch handler, the scene gate is closed while a window
 * moves, and the stored isAdShowing tells the main menu that a window is in view. A closing window
 * shuts the gate, plays its outgoing animation, and 0.5 s later the gate opens and isAdShowing is
 * cleared.
 */
#include "game/promotion/mainAd.h"

#include "engine/action/Action.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Platform.h"
#include "game/frame/BackKey.h"
#include "game/frame/Links.h"
#include "game/frame/SettingsKeys.h"
#include "game/promotion/FeedProbe.h"
#include "game/promotion/PromotionTexts.h"
#include "game/promotion/exitMenu.h"
#include "game/scenefile/SceneLookup.h"

namespace {
using N = mainAd::Names;
constexpr const scenefile::FileNames& kPanelFile = N::kFiles[0];
constexpr float kPanelGlobalZ = 20;
constexpr float kLinkNudge = 6;
constexpr int kFullyOpaque = 250;  // above this a window counts as in view
constexpr eng::Vec2 kNewAppsOverlay{60.22f, 67.58f};
// The settings hold this text, not a null pointer, when there is no value. An empty string is a
// different case: it still gets a rules probe and ends with the policy window coming in.
constexpr const char* kAbsent = "NULL";

// Tests opacity alone, not visibility, so a node that must count as gone needs its opacity lowered
// as well as being hidden.
bool opaque(const eng::Node* node) { return node && node->getOpacity() > kFullyOpaque; }
bool visible(const eng::Node* node) { return node && node->isVisible(); }
}  // namespace

mainAd* mainAd::createmainAd(eng::Menu* menu, eng::Layer* host) { return eng::createObject<mainAd>(menu, host); }

mainAd::~mainAd() {
    // Heard at a fixed priority, which does not go with the node: a main menu replaced without
    // removing its listeners must not call a dead panel.
    backkey::stop(keyListener);
}

bool mainAd::init(eng::Menu* hostMenu, eng::Layer* host) {
    if (!loadAd::init()) return false;
    menu = hostMenu;
    hostLayer = host;
    // These flags are read once, here. The image paths and the rules text are read again when the
    // rules reply arrives.
    onMain = settings::get(settings::isOnMain);
    adImageFlag = settings::get(settings::downloadAdImageComplete);
    newAppsFlag = settings::get(settings::downloadThumbImageComplete);
    exitImageFlag = settings::get(settings::downloadExitImageComplete);

    eng::EventListenerTouchOneByOne* touches = eng::EventListenerTouchOneByOne::create();
    // Swallowing has no effect in practice, because onTouchBegan returns false on every path and
    // so claims no touch.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return onTouchBegan(t); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // The value is stored outside the panel, so a panel destroyed with a window in view could
    // leave it true, and the main menu would then ignore touches.
    settings::set(settings::isAdShowing, false);
    secondBackLatch = true;
    privacySwitch = false;
    policyFirstSwitch = true;
    policyOpen = false;

    eng::SceneFile loaded = eng::SceneReader::load(N::kSceneFile);
    if (!loaded.ok()) eng::log(eng::LogLevel::Error, "promotion panel: %s", loaded.error.c_str());
    panelRoot = loaded.root.get();
    panelRoot->setPosition(320, 480);
    panelRoot->setAnchorPoint({0.5f, 0.5f});
    panelRoot->setGlobalZOrder(kPanelGlobalZ);
    addChild(panelRoot, 0);
    panelTimeline = loaded.timeline;
    // The timeline runs on the root but rests on frame 0, so the windows keep their starting
    // places until one of the named animations is played.
    panelRoot->runAction(panelTimeline.get());
    panelTimeline->gotoFrameAndPause(0);

    ad = scenefile::require<eng::Sprite>(panelRoot, kPanelFile, N::kAd);
    adCross = scenefile::require(panelRoot, kPanelFile, N::kAdCross);
    newImg = scenefile::require<eng::Sprite>(panelRoot, kPanelFile, N::kNewImg);
    newAppImages = scenefile::require(panelRoot, kPanelFile, N::kNewAppImages);
    privacyBtn = scenefile::require(panelRoot, kPanelFile, N::kPrivacyBtn);
    policyCross = scenefile::require(panelRoot, kPanelFile, N::kPolicyCross);
    policyLink = scenefile::require(panelRoot, kPanelFile, N::kPolicyLink);
    policyOk = scenefile::require(panelRoot, kPanelFile, N::kPolicyOk);
    if (policyLink) policyLink->setPositionX(policyLink->getPositionX() + kLinkNudge);
    // Without a downloaded image the node is both hidden and made transparent: the touch and
    // back-key code asks opaque(ad), which a hidden node of full opacity would still pass.
    if (!adImageFlag && ad) {
        ad->setVisible(false);
        ad->setOpacity(0);
    }
    if (!newAppsFlag && newImg) {
        newImg->setVisible(false);
        newImg->setOpacity(0);
    }

    // The dialog's own making opens the gate, as every layer's does: made before the hold.
    exitDialog = exitMenu::createWithRole(menu, hostLayer, kPanelExitDialog);
    if (exitDialog) addChild(exitDialog, 1);

    inputHold = true;
    disableSceneTouch();
    // Upper limit of the hold: if no probe reply comes, touches work again after 4 s. An earlier
    // reply, or the default dialog, ends inputHold sooner.
    after(kInputHoldSeconds, [this] {
        inputHold = false;
        enableSceneTouch();
    });

    rulesText = settings::get(settings::rulesMetaResponce);
    // With no stored rules no probe is sent, and the two switches keep the values set above (false
    // and true).
    if (rulesText != kAbsent) promotion::sendFeedProbe(this, [this](bool ok) { onHttpRequestCompleted(ok); });

    inputHold = true;
    firstBackLatch = false;
    exitRulesText = settings::get(settings::rulesExitMetaResponce);
    // Without an exit image there is nothing to wait for: loadDefault2 clears inputHold and opens
    // the gate before init returns.
    if (!exitImageFlag) loadDefault2();
    else promotion::sendFeedProbe(this, [this](bool ok) { onHttpRequestCompleted2(ok); });
    return true;
}

bool mainAd::isExitDialogOpen() const { return exitDialog && exitDialog->isOpen(); }

void mainAd::after(double seconds, std::function<void()> fn) {
    // The callback is an action of this layer, so its captured "this" is not used after the layer
    // goes. Stopping the layer's actions also drops any gate reopening that is still pending.
    runAction(eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(fn))}));
}

// Second half of closing a window. The caller must already have closed the gate and started the
// outgoing animation; the delay keeps the menu from taking touches while the window is still
// moving.
void mainAd::reopenAfterWindowLeft() {
    after(kGateReopenSeconds, [this] {
        enableSceneTouch();
        settings::set(settings::isAdShowing, false);
        if (menu) menu->setEnabled(true);
    });
}

void mainAd::setPrivacyVisible(bool shown) {
    if (privacyBtn) privacyBtn->setVisible(shown);
}

void mainAd::sendPolicyOut() {
    if (!policyInView) return;
    // Cleared before playing, so a second request, such as the one made when the exit dialog
    // opens, plays nothing.
    policyInView = false;
    panelTimeline->play(N::kPolicyOutGoing, false);
}

void mainAd::openStorePage(const std::string& id) {
    // Only a store page: a feed's id is never opened as a web address.
    const std::string page = links::storePage(id);
    if (page.empty()) {
        // The refused text is not echoed: it came from the feed and may hold anything.
        eng::log(eng::LogLevel::Debug, "promotion panel: an id of %zu characters is not a store id; nothing opened",
                 id.size());
        // Callers reopen the gate themselves, so a refused id leaves the panel usable.
        return;
    }
    links::openLink(page);
}

// ---- the exit dialog ------------------------------------------------------------------------

void mainAd::registerBackKey() {
    // Both exit paths end here. A second listener would handle each press twice, and the
    // destructor could stop only the one kept in keyListener.
    if (keyListener) return;
    keyListener = backkey::listen(this, &mainAd::onBackKey, kBackKeyPriority);
}

void mainAd::loadDefault2() {
    enableSceneTouch();
    // With this latch down, and no promotions, the back key reaches the exit dialog one press
    // earlier; see onBackKey.
    secondBackLatch = false;
    inputHold = false;
    registerBackKey();
    if (exitDialog) exitDialog->loadDefault();
}

// A failed probe and a missing exit image both fall back to the default dialog. On success only
// inputHold is cleared here; this method does not open the gate itself.
void mainAd::onHttpRequestCompleted2(bool succeeded) {
    if (!succeeded || !exitImageFlag) {
        loadDefault2();
        return;
    }
    inputHold = false;
    registerBackKey();
    if (exitDialog) exitDialog->onHttpRequestCompleted(true);
}

// ---- the rules --------------------------------------------------------------------------------

void mainAd::onHttpRequestCompleted(bool succeeded) {
    // A failed reply changes nothing: the panel stays as init left it.
    if (!succeeded) return;
    rulesText = settings::get(settings::rulesMetaResponce);
    if (rulesText.empty() || rulesText == kAbsent) {
        // Rules announced but empty: the policy window comes in by itself.
        if (newImg) newImg->setOpacity(0);
        // The policy window's cross and OK button answer only while the privacy button is hidden,
        // so it must go before the window comes in.
        setPrivacyVisible(false);
        enableSceneTouch();
        settings::set(settings::isAdShowing, true);
        // Set at once, while policyInView waits for the animation to start. The new-apps icon is
        // therefore blocked during the 0.1 s delay too.
        policyOpen = true;
        after(kIncomingDelaySeconds, [this] {
            policyInView = true;
            panelTimeline->play(N::kPolicyInComing, false);
        });
        return;
    }

    const promotion::Rules rules = promotion::parseRules(rulesText);
    privacySwitch = rules.privacyButton;
    policyFirstSwitch = rules.policyFirst;
    // These three are optional in the rules; one that is absent leaves the stored setting as it
    // was.
    if (rules.useCase) settings::set(settings::useCase, *rules.useCase);
    if (rules.load) settings::set(settings::load, *rules.load);
    if (rules.show) settings::set(settings::show, *rules.show);
    newAppIds = rules.newAppIds;
    promotedAppId = rules.promotedAppId;

    const std::string sheet = promotion::usableImagePath(settings::get(settings::newImagePath));
    if (newAppsFlag && sheet != kAbsent && newImg) {
        newImg->setTexture(sheet);
        // Starts at cell 0 so that the picture shown and the id at newAppIds[newAppsFrame] belong
        // together from the first tap on.
        newAppsFrame = 0;
        showNewAppsCell();
        newImg->setVisible(true);
        newImg->setOpacity(255);
        if (newAppImages) {
            newAppImages->setPosition(kNewAppsOverlay);
            newAppImages->setVisible(true);
            newAppImages->setOpacity(255);
        }
        animateNewApps();
    }

    if (!privacySwitch) {
        setPrivacyVisible(false);
        settings::set(settings::isAdShowing, true);
    } else if (!policyFirstSwitch) {
        setPrivacyVisible(true);
        settings::set(settings::isAdShowing, true);
    }
    if (promotedAppId.empty()) settings::set(settings::isAdShowing, false);

    const std::string image = promotion::usableImagePath(settings::get(settings::adImagePath));
    const bool imageReady = adImageFlag && image != kAbsent && ad;
    // With an image ready, policyFirst false brings the ad; policyFirst true with privacyButton
    // false brings the policy window; both true bring nothing.
    const bool adComes = imageReady && !policyFirstSwitch;
    const bool policyComes = imageReady && policyFirstSwitch && !privacySwitch;
    // "isAdShowing" stands for a window in view: with nothing coming in the menu stays usable.
    if (!adComes && !policyComes) settings::set(settings::isAdShowing, false);
    if (!imageReady) return;
    ad->setTexture(image);
    // Opens the shared gate, but this panel still ignores touches while inputHold is set.
    enableSceneTouch();
    after(kIncomingDelaySeconds, [this, adComes, policyComes] {
        if (adComes) {
            panelTimeline->play(N::kAdIncoming, false);
        } else if (policyComes) {
            policyOpen = true;
            policyInView = true;
            panelTimeline->play(N::kPolicyInComing, false);
        }
    });
}

void mainAd::showNewAppsCell() {
    if (!newImg) return;
    // The sheet is two cells wide and two high, numbered row by row: frame 1 starts at (120, 0),
    // frame 2 at (0, 120) and frame 3 at (120, 120).
    const float x = kCellSize * static_cast<float>(newAppsFrame % 2);
    const float y = kCellSize * static_cast<float>(newAppsFrame / 2);
    newImg->setTextureRect({x, y, kCellSize, kCellSize});
}

void mainAd::animateNewApps() {
    // Call once per panel: a second call would add another endless action, and the two together
    // would advance the frame twice as often.
    runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(kNewAppsSeconds), eng::CallFunc::create([this] {
                                   newAppsFrame = (newAppsFrame + 1) % 4;
                                   showNewAppsCell();
                               })})));
}

// ---- touches ----------------------------------------------------------------------------------

bool mainAd::onTouchBegan(eng::Touch* touch) {
    // Never claimed: the main menu's own handler sees every touch too, and ignores it while
    // "isAdShowing" is true or the gate is closed.
    if (inputHold) return false;
    const eng::Vec2 world = touch->getLocation();
    const bool gateOpen = isSceneTouchEnable();

    // The cross is a child of the ad, so its box is in the ad's own coordinates. It is tested
    // before the ad itself, so that a tap where they overlap closes the window instead of opening
    // the store.
    if (gateOpen && opaque(ad) && adCross && adCross->getBoundingBox().containsPoint(ad->convertToNodeSpace(world))) {
        disableSceneTouch();
        panelTimeline->play(N::kAdOutGoing, false);
        reopenAfterWindowLeft();
        return false;
    }
    if (gateOpen && opaque(ad) && scenefile::hits(ad, world)) {
        disableSceneTouch();
        panelTimeline->play(N::kAdOutGoing, false);
        after(kGateReopenSeconds, [this] {
            enableSceneTouch();
            openStorePage(promotedAppId);
            settings::set(settings::isAdShowing, false);
            if (menu) menu->setEnabled(true);
        });
        return false;
    }
    if (gateOpen && !isExitDialogOpen()) {
        if (visible(newImg) && !policyOpen && scenefile::hits(newImg, world)) {
            disableSceneTouch();
            // The frame picks the id, so the tap opens the app whose cell is showing. The page
            // opens at once here, while a tap on the ad waits 0.5 s for the window to leave.
            openStorePage(newAppIds[static_cast<size_t>(newAppsFrame)]);
            after(kGateReopenSeconds, [this] {
                enableSceneTouch();
                if (menu) menu->setEnabled(true);
            });
            return false;
        }
        if (visible(privacyBtn) && scenefile::hits(privacyBtn, world)) {
            disableSceneTouch();
            setPrivacyVisible(false);
            if (policyLink) policyLink->setVisible(true);
            policyInView = true;
            panelTimeline->play(N::kPolicyInComing, false);
            // Stays true until the policy window is closed; the timer below reopens only the gate.
            settings::set(settings::isAdShowing, true);
            policyOpen = true;
            after(kGateReopenSeconds, [this] {
                enableSceneTouch();
                if (menu) menu->setEnabled(true);
            });
            return false;
        }
        const bool onPolicyButton = scenefile::hits(policyCross, world) || scenefile::hits(policyOk, world);
        if (onPolicyButton && !visible(privacyBtn)) {
            disableSceneTouch();
            // Hidden when privacySwitch is false and policyFirstSwitch is true, which are the
            // starting values; shown for the other three combinations.
            setPrivacyVisible(privacyVisibilityAfterPolicy());
            if (policyLink) policyLink->setVisible(false);
            policyOpen = false;
            sendPolicyOut();
            reopenAfterWindowLeft();
            return false;
        }
    }
    // Reached when nothing above took the touch, which includes a closed gate and an open exit
    // dialog.
    if (exitDialog) exitDialog->passTouch(touch);
    return false;
}

// ---- the back key -----------------------------------------------------------------------------

void mainAd::closePolicyByBackKey(bool hideLink) {
    disableSceneTouch();
    setPrivacyVisible(privacyVisibilityAfterPolicy());
    policyOpen = false;
    if (hideLink && policyLink) policyLink->setVisible(false);
    sendPolicyOut();
    reopenAfterWindowLeft();
}

// One press does one thing: it sends the ad out, closes the policy window, or closes or opens the
// exit dialog. Without promotions and with the privacy button hidden, the first press always goes
// to the policy window. The second opens the dialog if loadDefault2 has lowered secondBackLatch;
// otherwise it lowers that latch and the third press opens it.
void mainAd::onBackKey() {
    const bool privacyShown = visible(privacyBtn);
    const bool promotions = adImageFlag || newAppsFlag;
    if (opaque(ad) && promotions) {
        disableSceneTouch();
        panelTimeline->play(N::kAdOutGoing, false);
        reopenAfterWindowLeft();
        return;
    }
    if (!privacyShown && !promotions && !firstBackLatch) {
        firstBackLatch = true;
        closePolicyByBackKey(true);
        return;
    }
    if (privacyShown || promotions || !secondBackLatch) {
        // Until the dialog is built the press is dropped.
        if (!exitDialog || !exitDialog->isBuilt()) return;
        if (exitDialog->isOpen()) {
            exitDialog->closeByBackKey();
            return;
        }
        exitDialog->drawExitRow();
        // An open policy window uses up this press; the dialog opens on the next one.
        if (policyOpen) {
            closePolicyByBackKey(false);
            return;
        }
        exitDialog->openDialog();
        setPrivacyVisible(privacyVisibilityAfterPolicy());
        sendPolicyOut();
        return;
    }
    secondBackLatch = false;
    closePolicyByBackKey(true);
}
