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
#include "game/scenes/activities/ItemFolders.h"
#include "game/scenes/activities/TimedSteps.h"

class HairStyle : public ActivityScene {
public:
    /// Every name the hair style scenes use (see game/scenefile/SceneNames.h); the girls' files
    /// hold the same names but for the popup's.
    struct Names {
        static constexpr const char* kGirl1File = "HairStyle.csb";
        static constexpr const char* kGirl2File = "HairStyleG2.csb";
        static constexpr const char* kGirl1Character = "Char_g1HairStyle.csb";
        static constexpr const char* kGirl2Character = "Char_g2HairStyle.csb";

        static constexpr const char* kGirl = "girl";
        static constexpr const char* kWetLayers[3] = {"girl/MainB/hairB/h1", "girl/MainB/hairB/h2",
                                                      "girl/MainB/hairB/h3"};
        static constexpr const char* kStraightHair = "girl/MainB/hairB/strightHair";
        static constexpr const char* kHair = "girl/MainB/hairB/hair";
        static constexpr const char* kHairInGirl = "MainB/hairB/hair";  ///< in the character file
        static constexpr const char* kDryArea = "dumy";
        static constexpr const char* kDryTool = "btn1";
        static constexpr const char* kScissors = "btn2";
        static constexpr const char* kStraightener = "btn3_1";
        static constexpr const char* kStyleButton = "btn4";
        static constexpr const char* kHome = "home";
        static constexpr const char* kNext = "Next";
        static constexpr const char* kGrid = "grid";
        static constexpr const char* kPageUp = "grid/up";
        static constexpr const char* kPageDown = "grid/down";
        /// The rate popup and its buttons: "later", "rate", "cross".
        struct Popup {
            const char* popup;
            const char* later;
            const char* rate;
            const char* cross;
        };
        static constexpr Popup kGirl1Popup{"popup", "popup/bg/later", "popup/bg/rate", "popup/bg/cross"};
        static constexpr Popup kGirl2Popup{"popUp", "popUp/bg/later", "popUp/bg/rate", "popUp/bg/cross"};

        // animations of the scene file (played at twice their rate) and of the character file
        static constexpr const char* kItems = "items";
        static constexpr const char* kScissorsReady = "seasor_r";
        static constexpr const char* kScissorsWork = "seasor_w";
        static constexpr const char* kStraightenerReady = "str_ready";
        static constexpr const char* kStraightenerWork = "str_work";
        static constexpr const char* kStyleReady = "hairStyle";
        static constexpr const char* kNextHighlight = "Next";
        static constexpr const char* kGirlIdle = "anim1";

        static constexpr const char* kTrail = "particles/moveParticle.plist";
        static constexpr const char* kClick = "particles/click.plist";
        static constexpr const char* kSparkle = "particles/endScene.plist";
        static constexpr const char* kDone = "particles/dryerComplete.plist";

        static constexpr const char* kStartSound = "sounds/Hair_style_start.mp3";
        static constexpr const char* kRubSound = "sounds/rubbing.mp3";
        static constexpr const char* kCompletionSound = "sounds/completion.mp3";
        static constexpr const char* kVeryGoodSound = "sounds/verygood.mp3";
        static constexpr const char* kPickerSound = "sounds/selection.mp3";
        static constexpr const char* kLandedSound = "sounds/amazing.mp3";
        static constexpr const char* kFlightSound = "applyItem.mp3";  ///< played by the template's flight
        /// The landing voice lines, drawn at random.
        static constexpr const char* kVoices[] = {"sounds/dressup/0.mp3", "sounds/dressup/1.mp3", "sounds/dressup/2.mp3",
                                                  "sounds/dressup/3.mp3", "sounds/dressup/4.mp3"};

        /// Style i is folder + i + ".png", its thumbnail folder + "small/" + i + ".png".
        static constexpr const char* kStylePrefix = itemfolders::kHairStyles;  ///< + category 0 + "/"
        static constexpr const char* kStyleImages[] = {
            "HairStyles/item_0/0.png",        "HairStyles/item_0/1.png",        "HairStyles/item_0/2.png",
            "HairStyles/item_0/3.png",        "HairStyles/item_0/4.png",        "HairStyles/item_0/5.png",
            "HairStyles/item_0/6.png",        "HairStyles/item_0/7.png",        "HairStyles/item_0/8.png",
            "HairStyles/item_0/9.png",        "HairStyles/item_0/10.png",       "HairStyles/item_0/11.png",
            "HairStyles/item_0/small/0.png",  "HairStyles/item_0/small/1.png",  "HairStyles/item_0/small/2.png",
            "HairStyles/item_0/small/3.png",  "HairStyles/item_0/small/4.png",  "HairStyles/item_0/small/5.png",
            "HairStyles/item_0/small/6.png",  "HairStyles/item_0/small/7.png",  "HairStyles/item_0/small/8.png",
            "HairStyles/item_0/small/9.png",  "HairStyles/item_0/small/10.png", "HairStyles/item_0/small/11.png"};

        static constexpr const char* kGirl1Nodes[] = {
            kGirl,    kWetLayers[0], kWetLayers[1], kWetLayers[2],  kStraightHair,      kHair,
            kDryArea, kDryTool,      kScissors,     kStraightener,  kStyleButton,       kHome,
            kNext,    kGrid,         kPageUp,       kPageDown,      kGirl1Popup.popup,  kGirl1Popup.later,
            kGirl1Popup.rate,        kGirl1Popup.cross};
        static constexpr const char* kGirl2Nodes[] = {
            kGirl,    kWetLayers[0], kWetLayers[1], kWetLayers[2],  kStraightHair,      kHair,
            kDryArea, kDryTool,      kScissors,     kStraightener,  kStyleButton,       kHome,
            kNext,    kGrid,         kPageUp,       kPageDown,      kGirl2Popup.popup,  kGirl2Popup.later,
            kGirl2Popup.rate,        kGirl2Popup.cross};
        static constexpr const char* kAnimations[] = {kItems,           kScissorsReady, kScissorsWork, kStraightenerReady,
                                                      kStraightenerWork, kStyleReady,   kNextHighlight};
        static constexpr const char* kCharacterNodes[] = {kHairInGirl};
        static constexpr const char* kCharacterAnimations[] = {kGirlIdle};
        static constexpr scenefile::FileNames kGirl1Files[] = {{kGirl1File, kGirl1Nodes, kAnimations},
                                                               {kGirl1Character, kCharacterNodes, kCharacterAnimations}};
        static constexpr scenefile::FileNames kGirl2Files[] = {{kGirl2File, kGirl2Nodes, kAnimations},
                                                               {kGirl2Character, kCharacterNodes, kCharacterAnimations}};
        static constexpr const char* kSounds[] = {kStartSound,  kRubSound,    kCompletionSound, kVeryGoodSound,
                                                  kPickerSound, kLandedSound, kFlightSound,     kVoices[0],
                                                  kVoices[1],   kVoices[2],   kVoices[3],       kVoices[4]};
        static constexpr const char* kParticles[] = {kTrail, kClick, kSparkle, kDone};
        static constexpr scenefile::SceneNames kGirl1Table{"GamePlaySceneHairStyle", kStyleImages, kSounds, kParticles,
                                                           kGirl1Files};
        static constexpr scenefile::SceneNames kGirl2Table{"GamePlaySceneHairStyleG2", kStyleImages, kSounds,
                                                           kParticles, kGirl2Files};
    };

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
    /// Where a style sits in "hairB" (its parent), in that node's coordinates.
    static constexpr eng::Vec2 kStyleAt{37, -274};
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

    // ---- state, for the host's traces and the tests -----------------------------------------
    Girl getGirl() const { return girl; }
    bool isDryReady() const { return dryReady; }
    bool isDryHeld() const { return dryHeld; }
    bool isCutReady() const { return cutReady; }
    bool isStraightenReady() const { return straightenReady; }
    bool isStyleReady() const { return styleReady; }
    int getRubCount() const { return rubCount; }
    const eng::Timeline* getSceneTimeline() const { return sceneTimeline.get(); }
    const eng::Timeline* getGirlTimeline() const { return girlTimeline.get(); }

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
    using TimedStep = ::TimedStep<HairStyle>;
    /// Run `steps` on the layer, one after the other; leaving the scene stops them.
    void runSteps(std::span<const TimedStep> steps) { runTimedSteps(this, steps); }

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
