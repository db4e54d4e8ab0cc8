#pragma once
// The main menu's promotion panel, on top of everything (z-order 30): a promotion image with
// its cross, a small new-apps icon that cycles through four app icons, a privacy button with
// its policy window, and the main menu's own exit dialog, which the panel's back key drives.
//
// Without promotion data (the game as it ships) only the privacy button and its window show,
// and the exit dialog is the default one. While a window of the panel is in view the stored
// "isAdShowing" is true and the main menu ignores every touch.
#include <array>
#include <functional>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/base/Ref.h"
#include "game/frame/loadAd.h"
#include "game/scenefile/SceneNames.h"

namespace eng {
class EventListenerKeyboard;
class Menu;
class Sprite;
class Touch;
}  // namespace eng
class exitMenu;

class mainAd : public loadAd {
public:
    /// Every name the panel uses (see game/scenefile/SceneNames.h); its exit dialog's are the
    /// exit dialog's own.
    struct Names {
        static constexpr const char* kSceneFile = "mainAdPort.csb";
        static constexpr const char* kAd = "ad";
        static constexpr const char* kAdCross = "ad/cross";
        static constexpr const char* kNewImg = "newImg";
        static constexpr const char* kNewAppImages = "newImg/newAppImages";
        static constexpr const char* kPrivacyBtn = "privacyBtn";
        static constexpr const char* kPolicyCross = "modal/cross";
        static constexpr const char* kPolicyLink = "modal/link";
        static constexpr const char* kPolicyOk = "modal/btnOk";
        static constexpr const char* kAdIncoming = "adIncoming";
        static constexpr const char* kAdOutGoing = "adOutGoing";
        static constexpr const char* kPolicyInComing = "policyInComing";
        static constexpr const char* kPolicyOutGoing = "policyOutGoing";

        static constexpr const char* kNodes[] = {kAd,         kAdCross,     kNewImg,     kNewAppImages,
                                                 kPrivacyBtn, kPolicyCross, kPolicyLink, kPolicyOk};
        static constexpr const char* kAnimations[] = {kAdIncoming, kAdOutGoing, kPolicyInComing, kPolicyOutGoing};
        static constexpr scenefile::FileNames kFiles[] = {{kSceneFile, kNodes, kAnimations}};
        static constexpr scenefile::SceneNames kTable{"mainAd", {}, {}, {}, kFiles};
    };

    /// The panel for `host` (the main menu); `menu` (may be null) is enabled and disabled with
    /// the panel's windows. Null when the base layer cannot be made.
    static mainAd* createmainAd(eng::Menu* menu, eng::Layer* host);
    using loadAd::init;
    bool init(eng::Menu* menu, eng::Layer* host);
    ~mainAd() override;

    /// Start the endless cycling of the new-apps icon: one cell every 0.7 s.
    void animateNewApps();
    /// Set up the default exit dialog; touches and the back key answer from now on.
    void loadDefault2();
    /// Reply of the rules probe: apply the stored rules text (or bring the policy window in).
    void onHttpRequestCompleted(bool succeeded);
    /// Reply of the exit probe: the promotion exit dialog, or the default one.
    void onHttpRequestCompleted2(bool succeeded);

    bool isInputHeld() const { return inputHold; }
    bool isPolicyOpen() const { return policyOpen; }
    bool isExitDialogOpen() const;
    bool getFirstBackLatch() const { return firstBackLatch; }
    bool getSecondBackLatch() const { return secondBackLatch; }
    int getNewAppsFrame() const { return newAppsFrame; }
    exitMenu* getExitDialog() const { return exitDialog; }

    /// Seconds touches are ignored after creation while an exit probe is pending.
    static constexpr double kInputHoldSeconds = 4.0;
    /// Seconds a window takes before the gate opens again.
    static constexpr double kGateReopenSeconds = 0.5;
    /// Seconds between the rules reply and a window coming in by itself.
    static constexpr double kIncomingDelaySeconds = 0.1;
    /// Seconds each new-apps cell shows.
    static constexpr double kNewAppsSeconds = 0.7;
    static constexpr int kBackKeyPriority = 3;
    static constexpr float kCellSize = 120;

protected:
    bool onTouchBegan(eng::Touch* touch);
    void onBackKey();
    void registerBackKey();
    /// Run `fn` after `seconds` on this layer (stopped with the scene).
    void after(double seconds, std::function<void()> fn);
    /// 0.5 s later: the gate opens (under the open exit dialog: when the dialog goes, see
    /// Animations.h), then "isAdShowing" = false and the menu comes back.
    void reopenAfterWindowLeft();
    /// The privacy button's visibility whenever the policy window goes out.
    bool privacyVisibilityAfterPolicy() const { return !(!privacySwitch && policyFirstSwitch); }
    void setPrivacyVisible(bool visible);
    /// Play "policyOutGoing" when the window is in view (a window already out does not flash).
    void sendPolicyOut();
    void closePolicyByBackKey(bool hideLink);
    void openStorePage(const std::string& id);
    void showNewAppsCell();

    eng::Layer* hostLayer = nullptr;  // not owned
    eng::Menu* menu = nullptr;        // not owned; may be null
    eng::Node* panelRoot = nullptr;   // owned by the node tree
    eng::RefPtr<eng::Timeline> panelTimeline;
    eng::Sprite* ad = nullptr;
    eng::Node* adCross = nullptr;
    eng::Sprite* newImg = nullptr;
    eng::Node* newAppImages = nullptr;
    eng::Node* privacyBtn = nullptr;
    eng::Node* policyCross = nullptr;
    eng::Node* policyLink = nullptr;
    eng::Node* policyOk = nullptr;
    exitMenu* exitDialog = nullptr;                     // a child of the panel
    eng::EventListenerKeyboard* keyListener = nullptr;  // retained here

    bool adImageFlag = false;
    bool newAppsFlag = false;
    bool exitImageFlag = false;
    bool onMain = false;
    bool inputHold = false;
    bool policyOpen = false;
    bool policyInView = false;
    bool privacySwitch = false;
    bool policyFirstSwitch = true;
    bool firstBackLatch = false;
    bool secondBackLatch = true;
    int newAppsFrame = 0;
    std::string rulesText;
    std::string exitRulesText;
    std::array<std::string, 4> newAppIds;
    std::string promotedAppId;
};
