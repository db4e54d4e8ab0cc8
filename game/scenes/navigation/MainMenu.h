#pragma once
// The title scene: the two girls idling, "play" (to the girl selection), "rateUs" and
// "moreGames" (store pages, the menu stays), the sound toggle, and a heart trail that
// follows the finger. The main menu never shows the banner; its promotion panel, on top of
// everything, owns the back key and the main menu's exit dialog.
#include "engine/anim/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/loadAd.h"
#include "game/scenefile/SceneNames.h"

class mainAd;

class MainMenu : public loadAd {
public:
    /// Every name the main menu uses (see game/scenefile/SceneNames.h).
    struct Names {
        static constexpr const char* kSceneFile = "Main.csb";
        static constexpr const char* kGirl1 = "Girl1";
        static constexpr const char* kGirl2 = "Girl2";
        static constexpr const char* kPlay = "play";
        static constexpr const char* kRateUs = "rateUs";
        static constexpr const char* kMoreGames = "moreGames";
        static constexpr const char* kTitleAnimation = "title";
        static constexpr const char* kLoopAnimation = "ani1";
        static constexpr const char* kGirl1File = "Char_G1_Main.csb";
        static constexpr const char* kGirl1Intro = "ani1";
        static constexpr const char* kGirl1Breath = "Breathanim";
        static constexpr const char* kGirl2File = "Char_G2_Mian.csb";
        static constexpr const char* kGirl2Breath = "breath";
        static constexpr const char* kCoverImage = "black.png";
        static constexpr const char* kMusic = "sounds/bg.mp3";
        static constexpr const char* kWelcomeSound = "sounds/welcome.mp3";
        static constexpr const char* kSelectionSound = "sounds/selection.mp3";
        static constexpr const char* kHeartTrail = "particles/playHeart.plist";

        static constexpr const char* kNodes[] = {kGirl1, kGirl2, kPlay, kRateUs, kMoreGames};
        static constexpr const char* kAnimations[] = {kTitleAnimation, kLoopAnimation};
        static constexpr const char* kGirl1Animations[] = {kGirl1Intro, kGirl1Breath};
        static constexpr const char* kGirl2Animations[] = {kGirl2Breath};
        static constexpr scenefile::FileNames kFiles[] = {{kSceneFile, kNodes, kAnimations},
                                                          {kGirl1File, {}, kGirl1Animations},
                                                          {kGirl2File, {}, kGirl2Animations}};
        static constexpr const char* kImages[] = {kCoverImage};
        static constexpr const char* kSounds[] = {kMusic, kWelcomeSound, kSelectionSound};
        static constexpr const char* kParticles[] = {kHeartTrail};
        static constexpr scenefile::SceneNames kTable{"MainMenu", kImages, kSounds, kParticles, kFiles};
    };

    static MainMenu* create();
    /// A physics-enabled scene holding a new main menu.
    static eng::Scene* createScene();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    /// The timelines of the title screen and of the girls (null when a girl is missing).
    const eng::Timeline* getSceneTimeline() const { return sceneTimeline.get(); }
    const eng::Timeline* getGirl1Timeline() const { return girl1Timeline.get(); }
    const eng::Timeline* getGirl2Timeline() const { return girl2Timeline.get(); }
    const eng::ParticleSystem* getHeartTrail() const { return heartTrail.get(); }
    /// The promotion panel, from on-enter (null before, or when it could not be made).
    mainAd* getPromotionPanel() const { return promotionPanel; }

    /// Seconds from the end of the fade-in to the girls' first animation.
    static constexpr double kIntroDelaySeconds = 1.5;
    /// Seconds "title" shows before the looping idles take over.
    static constexpr double kTitleSeconds = 0.6666;
    /// Seconds between a tap on "play" and the fade to the girl selection.
    static constexpr double kPlayDelaySeconds = 1.0;

private:
    bool touchBegan(eng::Touch* touch);
    void moveTrail(eng::Touch* touch);
    void stopTrail();
    /// The button sound, then the link out (links::rateThisGame or links::openMakerPage).
    void openStorePage(bool (*open)());

    eng::RefPtr<eng::Node> sceneRoot;  // "Main.csb"; in the layer from on-enter
    eng::RefPtr<eng::Timeline> sceneTimeline;
    eng::Node* girl1 = nullptr;  // owned by the node tree
    eng::Node* girl2 = nullptr;
    eng::RefPtr<eng::Timeline> girl1Timeline;
    eng::RefPtr<eng::Timeline> girl2Timeline;
    eng::Node* playButton = nullptr;
    eng::Node* moreGamesButton = nullptr;
    eng::RefPtr<eng::ParticleSystem> heartTrail;
    eng::Sprite* blackCover = nullptr;
    mainAd* promotionPanel = nullptr;  // a child from on-enter
    bool panelShowing = false;
};
