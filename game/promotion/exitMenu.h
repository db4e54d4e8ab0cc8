#pragma once
// The quit-confirmation dialog of every scene after the main menu. Out of view until the back
// key; then "yes" quits and "no" goes back to the game. With promotion data it comes from
// another scene file and also shows two app icons and a rate button.
//
// It manages the banner around its own life: opening hides the banner, closing asks for it
// again and refits the host scene under it.
//
// The main menu's promotion panel carries the same dialog under another role: the panel owns
// the touches and the back key and passes them on, and the banner stays hidden around it.
#include <array>
#include <functional>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/base/Ref.h"
#include "game/frame/loadAd.h"
#include "game/scenefile/SceneNames.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Menu;
class Sprite;
class Touch;
}  // namespace eng

/// Where a dialog differs between the scenes' own and the one the promotion panel carries.
struct ExitDialogRole {
    double inputHoldSeconds;  ///< touches are ignored this long after creation, or until built
    bool ownsInput;           ///< its own touch listener and back key (else the owner passes them on)
    bool announcesItself;     ///< at creation: fits the host, sends "showAd", calls the feed hook
    bool asksBannerBack;      ///< closing sends "showAd" and refits the host before any "hideAd"
    bool menuWithGate;        ///< closing enables the menu with the gate, 0.5 s later (not at once)
};
/// The dialog of every scene after the main menu.
inline constexpr ExitDialogRole kSceneExitDialog{1.0, true, true, true, false};
/// The dialog inside the main menu's promotion panel, whose banner stays hidden.
inline constexpr ExitDialogRole kPanelExitDialog{4.0, false, false, false, true};

class exitMenu : public loadAd {
public:
    /// Every name the dialog uses (see game/scenefile/SceneNames.h): the default file and the one
    /// with promotion data.
    struct Names {
        static constexpr const char* kDefaultFile = "exitMenu.csb";
        static constexpr const char* kPromotionFile = "exitMenuPort.csb";
        static constexpr const char* kBox = "text";
        static constexpr const char* kYes = "text/yes";
        static constexpr const char* kNo = "text/no";
        static constexpr const char* kSprite = "text/Sprite_1";  ///< raised in the default dialog
        static constexpr const char* kRate = "text/rateus";
        static constexpr const char* kIcon1 = "text/exitAd_0";
        static constexpr const char* kIcon2 = "text/exitAd_1";
        static constexpr const char* kIn = "exitIn";
        static constexpr const char* kOut = "exitOut";

        static constexpr const char* kDefaultNodes[] = {kBox, kYes, kNo, kSprite};
        static constexpr const char* kPromotionNodes[] = {kBox, kYes, kNo, kRate, kIcon1, kIcon2};
        static constexpr const char* kAnimations[] = {kIn, kOut};
        static constexpr scenefile::FileNames kFiles[] = {{kDefaultFile, kDefaultNodes, kAnimations},
                                                          {kPromotionFile, kPromotionNodes, kAnimations}};
        static constexpr scenefile::SceneNames kTable{"exitMenu", {}, {}, {}, kFiles};
    };

    /// A dialog for `host` (refitted under the banner); `menu` (may be null) is disabled while
    /// the dialog is open. Null when the base layer cannot be made.
    static exitMenu* createExitMenu(eng::Menu* menu, eng::Layer* host);
    static exitMenu* create(eng::Menu* menu, eng::Layer* host) { return createExitMenu(menu, host); }
    /// A dialog in `role`. With `kPanelExitDialog` it builds nothing by itself: its owner
    /// calls `loadDefault` or `onHttpRequestCompleted`, then `openDialog`, `closeByBackKey`
    /// and `passTouch`.
    static exitMenu* createWithRole(eng::Menu* menu, eng::Layer* host, const ExitDialogRole& role);
    using loadAd::init;
    bool init(eng::Menu* menu, eng::Layer* host, const ExitDialogRole& role);
    ~exitMenu() override;

    /// Build the default dialog ("exitMenu.csb").
    void loadDefault();
    /// The exit probe's reply: the promotion dialog when it succeeded and data is there.
    void onHttpRequestCompleted(bool succeeded);

    /// True once a dialog file has been loaded (the probe, if any, has answered).
    bool isBuilt() const { return dialogRoot != nullptr; }
    /// True when the dialog shows two app icons (the promotion dialog with its sheet).
    bool hasExitIcons() const { return exitIcon1 && exitIcon2; }
    /// Draw the exit row (0 or 1, equal chance) and show its two cells on the icons.
    void drawExitRow();
    /// Bring the dialog in: the banner hidden, the touch gate closed, the menu disabled.
    void openDialog();
    /// Take the dialog out as the back key does.
    void closeByBackKey() { close("", false); }
    /// Test a touch against the buttons ("no", "rate us", the icons, "yes"); never claims it.
    bool passTouch(eng::Touch* touch) { return onTouchBegan(touch); }

    /// True while the dialog is in view (or coming in).
    bool isOpen() const { return open; }
    /// True once "exitIn" has ended and until the dialog starts to go.
    bool isFullyIn() const { return fullyIn; }
    bool isInputHeld() const { return inputHold; }
    int getExitRow() const { return exitRow; }

    static constexpr double kGateReopenSeconds = 0.5;
    static constexpr int kBackKeyPriority = 3;
    static constexpr float kCellSize = 200;

protected:
    void onBackKey();
    bool onTouchBegan(eng::Touch* touch);
    /// Close by "no", "rate us" or an icon (`byButton`; `link` opened through links::openLink
    /// when not empty) or by the back key.
    void close(const std::string& link, bool byButton);
    void registerBackKey();
    /// The default dialog's "Sprite_1" goes up by 80.
    void raiseSprite();
    /// Load the file of `names`, place it, run its timeline paused at frame 0, find the box
    /// and its "yes" and "no"; false when the file is missing.
    bool loadDialogFile(const scenefile::FileNames& names);

    ExitDialogRole role = kSceneExitDialog;
    eng::Layer* hostLayer = nullptr;  // not owned
    eng::Menu* menu = nullptr;        // not owned; may be null
    eng::Node* dialogRoot = nullptr;  // owned by the node tree
    eng::RefPtr<eng::Timeline> dialogTimeline;
    eng::Node* box = nullptr;
    eng::Node* yes = nullptr;
    eng::Node* no = nullptr;
    eng::Sprite* rate = nullptr;
    eng::Sprite* exitIcon1 = nullptr;
    eng::Sprite* exitIcon2 = nullptr;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;  // held by the dispatcher
    eng::EventListenerKeyboard* keyListener = nullptr;         // retained here
    bool open = false;
    bool fullyIn = false;
    bool onMain = false;
    bool onLoading = false;
    bool exitImageFlag = false;
    bool inputHold = false;
    int exitRow = 0;
    std::array<std::string, 4> exitAppIds;
    std::string imageAddress;
};
