#pragma once
// The hair style activity of one girl: a fixed chain of tools on her wet hair, then a picker of
// twelve hairstyles that can be used as often as the player likes.
//
//   intro            "sounds/Hair_style_start.mp3"; 1.5 s later she breathes and the towel is ready
//   drying           drag the towel ("btn1") over the hair zone ("dumy"): every overlapping move
//                    fades the wet layers h1..h3 by one; below 31 the hair is dry
//   cut ready        the towel is home: tap the scissors ("btn2")
//   cutting          7 s of snipping, then the rate popup
//   rating           "later", "cross" or "rate" (opens the game's store page) closes it
//   straighten ready tap the straightener ("btn3_1")
//   straightening    twelve rows fade the straight hair in and her own hair out
//   styling          the style button ("btn4") opens the picker; a chosen style flies onto her
//                    and lights up "Next"
// Home and "Next" work at every moment.
//
// The scene runs its file's timeline twice on the root, so every scene animation plays at twice
// the rate the file defines (the file is authored for it); the girl's runs at its own rate.
//
// One implementation for both girls (HairStyle, parameterised by the girl); the two scene names
// are thin types over it. What differs per girl is a row of the girl table in HairStyle.cpp.
//
// Files: HairStyle.cpp (set-up, entering, the touch routing, the popup), HairStyleTools.cpp
// (towel, scissors, straightener), HairStylePicker.cpp (the style picker and a style landing).
#include <span>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"

/// Every name the hair style scene looks up in its files: the lookups and the asset check
/// both read them from here.
struct HairStyleNames {
    static constexpr const char* girl = "girl";
    static constexpr const char* hairFolder = "girl/MainB/hairB/";
    static constexpr const char* wetLayers[3] = {"h1", "h2", "h3"};
    static constexpr const char* straightHair = "strightHair";
    static constexpr const char* hair = "hair";
    static constexpr const char* hairFromGirl = "MainB/hairB/hair";
    static constexpr const char* dryArea = "dumy";
    static constexpr const char* dryTool = "btn1";
    static constexpr const char* scissors = "btn2";
    static constexpr const char* straightener = "btn3_1";
    static constexpr const char* styleButton = "btn4";
    static constexpr const char* home = "home";
    static constexpr const char* next = "Next";
    static constexpr const char* popupGirl1 = "popup";
    static constexpr const char* popupGirl2 = "popUp";
    static constexpr const char* popupButtonFolder = "/bg/";
    static constexpr const char* later = "later";
    static constexpr const char* rate = "rate";
    static constexpr const char* cross = "cross";
    static constexpr const char* grid = "grid";
    static constexpr const char* pageUp = "grid/up";
    static constexpr const char* pageDown = "grid/down";

    // animations of the scene file
    static constexpr const char* items = "items";
    static constexpr const char* scissorsReady = "seasor_r";
    static constexpr const char* scissorsWork = "seasor_w";
    static constexpr const char* straightenerReady = "str_ready";
    static constexpr const char* straightenerWork = "str_work";
    static constexpr const char* styleReady = "hairStyle";
    static constexpr const char* nextHighlight = "Next";
    static constexpr const char* sceneAnimations[7] = {
        items,      scissorsReady, scissorsWork, straightenerReady, straightenerWork,
        styleReady, nextHighlight};
    // animation of the character file
    static constexpr const char* girlIdle = "anim1";

    // particles
    static constexpr const char* trail = "particles/moveParticle.plist";
    static constexpr const char* click = "particles/click.plist";
    static constexpr const char* sparkle = "particles/endScene.plist";
    static constexpr const char* done = "particles/dryerComplete.plist";

    // sounds
    static constexpr const char* startSound = "sounds/Hair_style_start.mp3";
    static constexpr const char* rubSound = "sounds/rubbing.mp3";
    static constexpr const char* completionSound = "sounds/completion.mp3";
    static constexpr const char* veryGoodSound = "sounds/verygood.mp3";
    static constexpr const char* pickerSound = "sounds/selection.mp3";
    static constexpr const char* landedSound = "sounds/amazing.mp3";
    static constexpr const char* voiceFolder = "sounds/dressup/";  ///< + 0..4 + ".mp3"

    // the style images: folder + i + ".png", thumbnails folder + "small/" + i + ".png"
    static constexpr const char* styleFolderPrefix = "HairStyles/item_";
};

class HairStyle : public ActivityScene {
public:
    // ---- timing and thresholds -------------------------------------------------------------
    /// Seconds from the end of the entering fade until the towel is ready.
    static constexpr double kIntroSeconds = 1.5;
    /// Where the towel goes home to, in root coordinates.
    static constexpr eng::Vec2 kDryToolHome{97.32f, 118.12f};
    /// Seconds the towel takes to go home, and the pause after a release.
    static constexpr double kToolReturnSeconds = 0.5;
    /// The scene timeline's frame shown while the towel is held.
    static constexpr int kHoldFrame = 30;
    /// Drying ends when "h1" is found below this at the start of an overlapping move.
    static constexpr int kDryOpacity = 31;
    /// The rubbing sound plays on every this-many-th overlapping move.
    static constexpr int kRubSoundEvery = 30;
    /// Seconds from the scissors tap to the rate popup.
    static constexpr double kCutSeconds = 7.0;
    /// Seconds after the last straightening row until the style button is ready.
    static constexpr double kStraightenTailSeconds = 0.5;
    /// Where the completion burst goes.
    static constexpr eng::Vec2 kDoneAt{320, 830};
    /// Where a style sits in "hairB", and the voice lines a landing style may get.
    static constexpr eng::Vec2 kStyleAt{37, -274};
    static constexpr int kVoiceLines = 5;
    /// The picker: twelve styles, three to a page.
    static constexpr int kStylePages = 4;
    static constexpr int kStylesPerPage = 3;

    /// One row of the straightening: after `delay` seconds (from the row before) the straight
    /// hair takes `straight` and then her hair `hair` (opacities 0..255, set in one jump).
    struct StraightenRow {
        double delay;
        int straight;
        int hair;
    };
    static std::span<const StraightenRow> straightenRows();

    // ---- state, for the host's traces and the tests -----------------------------------------
    Girl getGirl() const { return girl; }
    bool isDryReady() const { return dryReady; }
    bool isDryHeld() const { return dryHeld; }
    bool isCutReady() const { return cutReady; }
    bool isStraightenReady() const { return straightenReady; }
    bool isStyleReady() const { return styleReady; }
    int getRubCount() const { return rubCount; }

    void onEnterTransitionDidFinish() override;

protected:
    explicit HairStyle(Girl girl);
    bool setUpScene() override;
    void onRootAdded() override;
    bool touchBegan(const TouchAt& at) override;
    void touchMoved(const TouchAt& at) override;
    void touchEnded(const TouchAt& at) override;
    void onItemLanded(int category, int itemIndex) override;

private:
    /// A step of a timed chain run on the layer: `delay` seconds after the step before.
    struct TimedStep {
        double delay;
        void (HairStyle::*run)();
    };
    /// Run `steps` on the layer, one after the other; leaving the scene stops them.
    void runSteps(std::span<const TimedStep> steps);

    // HairStyle.cpp: the intro and the popup
    void startGirl();
    void startDrying();
    bool popupShowing() const;
    void closePopup();
    void openStorePage();
    void hidePopup();
    void armStraightener();

    // HairStyleTools.cpp
    void pickUpDryTool();
    void dryMove(const TouchAt& at);
    void finishDrying();
    void releaseDryTool();
    void startCut();
    void playScissors();
    void playCompletion();
    void showPopup();
    void burstDone();
    void startStraightening();
    void finishStraightening();

    // HairStylePicker.cpp
    void buildPicker();
    void openPicker();
    /// Page buttons and thumbnails; true when a page button took the touch.
    bool pickerTouchBegan(const TouchAt& at);

    Girl girl;

    // nodes, owned by the node tree
    eng::Sprite* wetLayers[3] = {};
    eng::Sprite* straightHair = nullptr;
    eng::Sprite* hairSprite = nullptr;
    eng::Node* dryArea = nullptr;
    eng::Node* dryTool = nullptr;
    eng::Node* scissorsButton = nullptr;
    eng::Node* straightenerButton = nullptr;
    eng::Node* styleButton = nullptr;
    eng::Node* ratePopup = nullptr;
    eng::Node* laterButton = nullptr;
    eng::Node* rateButton = nullptr;
    eng::Node* closeButton = nullptr;
    eng::ParticleSystem* clickParticle = nullptr;
    eng::ParticleSystem* doneParticle = nullptr;

    bool dryReady = false;
    bool dryHeld = false;
    bool cutReady = false;
    bool straightenReady = false;
    bool styleReady = false;
    int rubCount = 0;
};

/// Girl 1's hair style ("HairStyle.csb", "Char_g1HairStyle.csb").
class GamePlaySceneHairStyle final : public HairStyle {
public:
    static GamePlaySceneHairStyle* create();
    static eng::Scene* createScene();
    GamePlaySceneHairStyle() : HairStyle(Girl::One) {}
};

/// Girl 2's hair style ("HairStyleG2.csb", "Char_g2HairStyle.csb").
class GamePlaySceneHairStyleG2 final : public HairStyle {
public:
    static GamePlaySceneHairStyleG2* create();
    static eng::Scene* createScene();
    GamePlaySceneHairStyleG2() : HairStyle(Girl::Two) {}
};
