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
    /// The buttons, in the order they are tested: "btn1".."btn4".
    static constexpr const char* kButtonNames[4] = {"btn1", "btn2", "btn3", "btn4"};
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
