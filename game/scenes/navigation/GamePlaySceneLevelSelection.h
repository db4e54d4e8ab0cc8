#pragma once
// The activity selection of one girl: four buttons open her hair spa, hair style, make-up
// and dress-up; a home button goes back to the main menu. Each creation asks the host for an
// interstitial of its second network.
//
// One implementation for both girls (ActivitySelection, parameterised by the girl); the two
// scene names are thin types over it. What differs per girl is a row of kGirlRows.
#include "engine/particles/ParticleSystem.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"

class ActivitySelection : public ActivityScene {
public:
    /// Every name the activity selections use (see game/scenefile/SceneNames.h); the girls'
    /// scene files hold the same names.
    struct Names {
        static constexpr const char* kGirl1File = "LevelSelection.csb";
        static constexpr const char* kGirl2File = "LevelSelectionG2.csb";
        /// The buttons, in the order they are tested, one per activity.
        static constexpr const char* kButtons[4] = {"btn1", "btn2", "btn3", "btn4"};
        static constexpr const char* kHome = "Sprite_6";
        static constexpr const char* kIntroAnimation = "ani2";
        static constexpr const char* kLoopAnimation = "ani1";
        static constexpr const char* kVoice = "sounds/choose-level.mp3";
        static constexpr const char* kClickParticles = "particles/click_1.plist";

        static constexpr const char* kNodes[] = {kButtons[0], kButtons[1], kButtons[2], kButtons[3], kHome};
        static constexpr const char* kAnimations[] = {kIntroAnimation, kLoopAnimation};
        static constexpr scenefile::FileNames kGirl1Files[] = {{kGirl1File, kNodes, kAnimations}};
        static constexpr scenefile::FileNames kGirl2Files[] = {{kGirl2File, kNodes, kAnimations}};
        static constexpr const char* kSounds[] = {kVoice};
        static constexpr const char* kParticles[] = {kClickParticles};
        static constexpr scenefile::SceneNames kGirl1Table{"GamePlaySceneLevelSelection", {}, kSounds, kParticles,
                                                           kGirl1Files};
        static constexpr scenefile::SceneNames kGirl2Table{"GamePlaySceneLevelSelectionG2", {}, kSounds, kParticles,
                                                           kGirl2Files};
    };
    /// Seconds between "ani2" and the looping "ani1".
    static constexpr double kIntroSeconds = 0.6666;

    Girl getGirl() const { return girl; }
    void onEnterTransitionDidFinish() override;

protected:
    explicit ActivitySelection(Girl girl);
    void onListenersReady() override;
    bool setUpScene() override;
    bool touchBegan(const TouchAt& at) override;

private:
    Girl girl;
    eng::Node* activityButtons[4] = {};  // owned by the node tree
    eng::ParticleSystem* clickParticle = nullptr;
};

/// Girl 1's activity selection ("LevelSelection.csb").
class GamePlaySceneLevelSelection final : public ActivitySelection {
public:
    static GamePlaySceneLevelSelection* create();
    static eng::Scene* createScene();
    GamePlaySceneLevelSelection() : ActivitySelection(Girl::One) {}
};

/// Girl 2's activity selection ("LevelSelectionG2.csb").
class GamePlaySceneLevelSelectionG2 final : public ActivitySelection {
public:
    static GamePlaySceneLevelSelectionG2* create();
    static eng::Scene* createScene();
    GamePlaySceneLevelSelectionG2() : ActivitySelection(Girl::Two) {}
};
