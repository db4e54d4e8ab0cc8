#pragma once
// The girl selection: tap a girl to choose her (her highlight shows and she hops for joy),
// tap the highlight to start the scene's "next" animation, tap the next arrow to open her
// activity selection. The home arrow goes back to the main menu. The girls breathe meanwhile.
#include "engine/particles/ParticleSystem.h"
#include "game/scenes/activities/ActivityScene.h"

class GamePlaySceneSelection : public ActivityScene {
public:
    /// Every name the girl selection uses (see game/scenefile/SceneNames.h).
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
        static constexpr const char* kFigure1 = "girl1/figure";  // the girl in her frame
        static constexpr const char* kFigure2 = "girl2/figure";
        static constexpr const char* kGirl1File = "Char_G1_Main.csb";
        static constexpr const char* kGirl2File = "Char_G2_Mian.csb";
        static constexpr const char* kGirl1Idle = "Breathanim";
        static constexpr const char* kGirl2Idle = "breath";
        static constexpr const char* kChosenAnimation = "happy";

        static constexpr const char* kNodes[] = {kGirl1, kGirl2, kSelect1, kSelect2, kHome, kNext, kFigure1, kFigure2};
        static constexpr const char* kAnimations[] = {kNextAnimation};
        static constexpr const char* kGirl1Animations[] = {kGirl1Idle, kChosenAnimation};
        static constexpr const char* kGirl2Animations[] = {kGirl2Idle, kChosenAnimation};
        static constexpr scenefile::FileNames kFiles[] = {{kSceneFile, kNodes, kAnimations},
                                                          {kGirl1File, {}, kGirl1Animations},
                                                          {kGirl2File, {}, kGirl2Animations}};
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
    /// The timeline of girl 1's or girl 2's figure (null when her file is missing).
    const eng::Timeline* getFigureTimeline(bool first) const { return (first ? figure1 : figure2).get(); }

    /// The frame the timeline pauses on when a girl is chosen.
    static constexpr int kChosenFrame = 30;

    GamePlaySceneSelection();

protected:
    bool setUpScene() override;
    void onEnterBeforeRoot() override;
    bool touchBegan(const TouchAt& at) override;

private:
    void choose(bool first);
    /// Runs a figure's own file on it, breathing.
    eng::RefPtr<eng::Timeline> animateFigure(const char* path, const char* file, const char* idle);

    eng::Node* girl1 = nullptr;  // owned by the node tree
    eng::Node* girl2 = nullptr;
    eng::Node* select1 = nullptr;
    eng::Node* select2 = nullptr;
    eng::ParticleSystem* clickParticle = nullptr;
    eng::RefPtr<eng::Timeline> figure1;
    eng::RefPtr<eng::Timeline> figure2;
    bool girl1Chosen = false;
    bool girl2Chosen = false;
};
