#pragma once
// The girl selection: tap a girl to choose her (her highlight shows), tap the highlight to
// start the scene's "next" animation, tap the next arrow to open her activity selection.
// The home arrow goes back to the main menu.
#include "engine/particles/ParticleSystem.h"
#include "game/scenes/activities/ActivityScene.h"

class GamePlaySceneSelection : public ActivityScene {
public:
    /// Every name the girl selection uses (see game/scenes/SceneNames.h).
    struct Names {
        static constexpr const char* kSceneFile = "Selection.csb";
        static constexpr const char* kGirl1 = "girl1";
        static constexpr const char* kGirl2 = "girl2";
        static constexpr const char* kSelect1 = "select_1";
        static constexpr const char* kSelect2 = "select_2";
        static constexpr const char* kHome = "left";
        static constexpr const char* kNext = "right";
        static constexpr const char* kNextAnimation = "next";
        static constexpr const char* kVoice = "sounds/choose-girl.mp3";
        static constexpr const char* kSelectionSound = "sounds/selection.mp3";
        static constexpr const char* kClickParticles = "particles/click_1.plist";

        static constexpr const char* kNodes[] = {kGirl1, kGirl2, kSelect1, kSelect2, kHome, kNext};
        static constexpr const char* kAnimations[] = {kNextAnimation};
        static constexpr scenefile::FileNames kFiles[] = {{kSceneFile, kNodes, kAnimations}};
        static constexpr const char* kSounds[] = {kVoice, kSelectionSound};
        static constexpr const char* kParticles[] = {kClickParticles};
        static constexpr scenefile::SceneNames kTable{"GamePlaySceneSelection", {}, kSounds, kParticles, kFiles};
    };

    static GamePlaySceneSelection* create();
    static eng::Scene* createScene();

    bool isGirl1Chosen() const { return girl1Chosen; }
    bool isGirl2Chosen() const { return girl2Chosen; }
    const eng::Timeline* getSceneTimeline() const { return sceneTimeline.get(); }
    const eng::ParticleSystem* getClickParticle() const { return clickParticle; }

    /// The frame the timeline pauses on when a girl is chosen.
    static constexpr int kChosenFrame = 30;

    GamePlaySceneSelection();

protected:
    bool setUpScene() override;
    void onEnterBeforeRoot() override;
    bool touchBegan(const TouchAt& at) override;

private:
    void choose(bool first);

    eng::Node* girl1 = nullptr;  // owned by the node tree
    eng::Node* girl2 = nullptr;
    eng::Node* select1 = nullptr;
    eng::Node* select2 = nullptr;
    eng::ParticleSystem* clickParticle = nullptr;
    bool girl1Chosen = false;
    bool girl2Chosen = false;
};
