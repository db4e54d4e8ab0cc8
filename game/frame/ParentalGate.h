#pragma once
// A grown-up's check before a link leaves the game, for builds whose players are children.
//
// With the setting "parentalGate" on, every link out (links::openLink) first shows this
// window over the running scene: three digits written as words ("seven, two, nine") to tap in
// that order on a keypad of the nine digits, so a child who cannot read yet, or taps at
// random (1 in 504 a question), does not get through. Only a passed gate opens the link. The
// cross or the back key cancels and opens nothing; a wrong digit asks a new question, and the
// third wrong answer closes the gate and keeps it shut for 10 s of game time: a link asked for
// meanwhile shows only a short card, "Ask a grown-up", so random tapping gets three tries
// every 10 s. A cancel starts no pause. While the window shows it holds the scene touch gate,
// swallows every touch and takes the back key from the scene's own listeners. With the
// setting off nothing of this appears.
//
// Only links::openLink can show the gate (`ask` is private to it), and it hands in what opens
// a passed link, so the platform's opener is called from links alone.
#include <array>
#include <functional>
#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/frame/Animations.h"
#include "game/scenefile/SceneNames.h"

namespace links {
bool openLink(const std::string& link);
}

class ParentalGate : public Animations {
public:
    /// The images and font the window uses (see game/scenefile/SceneNames.h).
    struct Names {
        static constexpr const char* kPanel = "ui/gatePanel.png";
        static constexpr const char* kKey = "ui/cardSmall.png";
        static constexpr const char* kCross = "ui/cross.png";
        static constexpr const char* kFont = "fonts/LeckerliOne-Regular.ttf";
        static constexpr const char* kImages[] = {kPanel, kKey, kCross};
        static constexpr scenefile::SceneNames kTable{"ParentalGate", kImages, {}, {}, {}};
    };

    /// What opens a link once a grown-up has passed (true when it opened).
    using Opener = std::function<bool(const std::string& url)>;

    /// True when links out must pass the gate (the setting "parentalGate").
    static bool isOn();
    /// The gate on screen, or null.
    static ParentalGate* current();
    /// True for 10 s of game time after a gate failed with three wrong answers.
    static bool isPaused();
    /// End a pause at once: a new launch starts without one (tests launch many times).
    static void endPause();

    using Animations::init;
    /// Set up the window for `url`; `open` opens it once passed (see ask()).
    bool init(const std::string& url, Opener open);
    ~ParentalGate() override;

    /// The digits to tap, in order (1..9, all different).
    const std::array<int, 3>& question() const { return digits_; }
    /// The keypad button of digit `d` (1..9), for tests and scripts ("key7").
    eng::Sprite* keyOf(int d) const { return d >= 1 && d <= 9 ? keys_[static_cast<size_t>(d - 1)] : nullptr; }
    eng::Sprite* cross() const { return cross_; }
    const std::string& url() const { return url_; }

    static constexpr int kDigits = 3;
    static constexpr int kTries = 3;
    static constexpr int kLocalZ = 1000;
    static constexpr float kGlobalZ = 50;  // over the exit dialog and every popup
    static constexpr int kListenerPriority = -500;  // before every scene listener
    static constexpr double kPauseSeconds = 10;  // after a failed gate
    static constexpr double kCardSeconds = 2;    // "Ask a grown-up" stays up so long
    static constexpr const char* kCardName = "askGrownUp";

private:
    friend bool links::openLink(const std::string& link);
    /// Show the gate over the running scene for `url` (already checked by links::openLink);
    /// false when it cannot show (no scene, a scene change under way, a gate already up) or
    /// shows only the card of a pause.
    static bool ask(const std::string& url, Opener open);
    /// The short card of a pause over the running scene (one at a time).
    static void showPauseCard(eng::Node* scene);

    void newQuestion();
    void pressed(int digit);
    void finish(bool passed);
    bool touchBegan(eng::Touch* touch);

    std::string url_;
    Opener open_;
    std::array<int, kDigits> digits_{};
    int entered_ = 0;
    int wrongAnswers_ = 0;
    std::array<eng::Sprite*, 9> keys_{};
    eng::Sprite* cross_ = nullptr;
    eng::Label* prompt_ = nullptr;
    eng::Label* progress_ = nullptr;
    eng::EventListenerTouchOneByOne* touches_ = nullptr;  // retained here
    eng::EventListenerKeyboard* keysListener_ = nullptr;  // retained here
    bool done_ = false;
};
