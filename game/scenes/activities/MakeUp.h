#pragma once
// Make-up, the third activity of each girl: four categories (lips, blush, eye shadow,
// lenses), each with twelve items on four pages of three. A tapped thumbnail flies onto her
// face and replaces that category's sprite there, and she answers with the category's voice
// line. Once every category has an item, a lens landing starts the next button's highlight.
// Taps only: moves and ends do nothing. Next (dress-up of the same girl) works at any time.
//
// One implementation for both girls (MakeUp, parameterised by the girl); the two scene
// names are thin types over it. Both girls wear the same item images. The girl's timeline is
// run twice on her node, so her idle plays at twice the rate of her file (the file is
// authored for that).
#include <array>

#include "engine/anim/Timeline.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"
#include "game/scenes/activities/CarriedLook.h"
#include "game/scenes/activities/ItemFileNames.h"
#include "game/scenes/activities/ItemFolders.h"

class MakeUp : public ActivityScene {
  public:
    /// Pages of each category and thumbnails on a page.
    static constexpr int kPageCount = 4;
    static constexpr int kSlotsPerPage = 3;

    /// Every name make-up uses (see game/scenefile/SceneNames.h); both girls' files hold the
    /// same names.
    struct Names {
        static constexpr const char* kGirl1File = "Makeupg1.csb";
        static constexpr const char* kGirl2File = "MakeupG2.csb";
        static constexpr const char* kGirl1Character = "Char_g1Makeup.csb";
        static constexpr const char* kGirl2Character = "Char_g2Makeup.csb";
        /// Both girls wear the same items: category c's images are in prefix + c + "/".
        static constexpr const char* kItemFolderPrefix = itemfolders::kMakeUp;

        // Nodes of the scene files, under the root.
        static constexpr const char* kGirl = "girl";
        static constexpr const char* kHome = "home";
        static constexpr const char* kNext = "Next";
        static constexpr const char* kGrid =
            "grid";  // the template finds it and its "up" and "down"
        static constexpr const char* kPageUp = "grid/up";
        static constexpr const char* kPageDown = "grid/down";

        // The four categories, in index order.
        static constexpr int kCategoryCount = 4;
        static constexpr int kLenses =
            3;  ///< the category whose landing may start the "Next" highlight
        static constexpr const char* kCategoryButtons[kCategoryCount] = {"btn0", "btn1", "btn2",
                                                                         "btn3"};
        /// The sprite under the girl that an item of the category replaces.
        static constexpr const char* kTargets[kCategoryCount] = {
            "MainB/lipB/lip", "MainB/blushB/blush", "MainB/EyeShadeB/eyeshade", "MainB/lenzB/lens"};
        /// What she says when an item of the category has landed.
        static constexpr const char* kVoiceLines[kCategoryCount] = {
            "sounds/randomly_choice_is_perfect.mp3", "sounds/randomly_great_work.mp3",
            "sounds/randomly_iam_just_loving_it.mp3", "sounds/randomly_Thankyou.mp3"};

        // Animations.
        static constexpr const char* kItemsIn = "itemsIn";  ///< the category buttons come in (once)
        static constexpr const char* kButtonsReady = "btnb_ready";  ///< they invite a tap (once)
        static constexpr const char* kNextHint = "Next";   ///< the next button's looping highlight
        static constexpr const char* kGirlIdle = "anim1";  ///< on the character file, looping

        // Particles and sounds.
        static constexpr const char* kTrailParticles = "particles/moveParticle.plist";
        static constexpr const char* kSparkleParticles = "particles/dressSparkle.plist";
        static constexpr const char* kFlightSound = "applyItem.mp3";
        /// Played by the template's grid: a category chosen, a thumbnail chosen.
        static constexpr const char* kCategorySound = "selection.mp3";
        static constexpr const char* kItemSound = "selectitem.mp3";

        static constexpr const char* kNodes[] = {kGirl,
                                                 kHome,
                                                 kNext,
                                                 kGrid,
                                                 kPageUp,
                                                 kPageDown,
                                                 kCategoryButtons[0],
                                                 kCategoryButtons[1],
                                                 kCategoryButtons[2],
                                                 kCategoryButtons[3]};
        static constexpr const char* kAnimations[] = {kItemsIn, kButtonsReady, kNextHint};
        static constexpr const char* kGirlAnimations[] = {kGirlIdle};
        /// Under the girl: the targets, and her hair (which wears the carried hairstyle).
        static constexpr const char* kGirlNodes[] = {kTargets[0], kTargets[1], kTargets[2],
                                                     kTargets[3], carriedlook::Names::kHairInGirl};
        static constexpr scenefile::FileNames kGirl1Files[] = {
            {kGirl1File, kNodes, kAnimations}, {kGirl1Character, kGirlNodes, kGirlAnimations}};
        static constexpr scenefile::FileNames kGirl2Files[] = {
            {kGirl2File, kNodes, kAnimations}, {kGirl2Character, kGirlNodes, kGirlAnimations}};
        static constexpr ItemFileText<kCategoryCount, kPageCount * kSlotsPerPage> kItemText{
            kItemFolderPrefix};
        static constexpr auto kImages = namesOf(kItemText);
        static constexpr const char* kSounds[] = {kFlightSound,   kCategorySound, kItemSound,
                                                  kVoiceLines[0], kVoiceLines[1], kVoiceLines[2],
                                                  kVoiceLines[3]};
        static constexpr const char* kParticles[] = {kTrailParticles, kSparkleParticles};
        static constexpr scenefile::SceneNames kGirl1Table{"GamePlaySceneMakeUp", kImages, kSounds,
                                                           kParticles, kGirl1Files};
        static constexpr scenefile::SceneNames kGirl2Table{"GamePlaySceneMakeUpG2", kImages,
                                                           kSounds, kParticles, kGirl2Files};
    };

    Girl getGirl() const { return girl; }
    /// True once an item of `category` (0 lips .. 3 lenses) has landed on her this visit.
    bool isCategoryDone(int category) const;
    /// The scene file's timeline (the intro and the "Next" highlight play on it).
    const eng::Timeline* getSceneTimeline() const { return sceneTimeline.get(); }
    /// The girl's timeline ("anim1" plays on it, stepped twice a frame).
    const eng::Timeline* getGirlTimeline() const { return girlTimeline.get(); }
    /// The sprite on her face that items of `category` replace (null outside 0..3).
    eng::Sprite* target(int category) const;
    /// Her hair, which shows the carried hairstyle (setting "carryLook").
    eng::Sprite* hair() const { return hairSprite; }

    /// Also puts the run's look on her (setting "carryLook").
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

  protected:
    explicit MakeUp(Girl girl);
    bool setUpScene() override;
    void onRootAdded() override;
    bool touchBegan(const TouchAt& at) override;
    void onItemLanded(int category, int itemIndex) override;

  private:
    Girl girl;
    eng::Sprite* hairSprite = nullptr;  // owned by the node tree
    std::array<bool, Names::kCategoryCount> categoryDone{};
    // Made from the scene file beside sceneTimeline and run on the root; it plays nothing.
    eng::RefPtr<eng::Timeline> secondTimeline;
};

/// Girl 1's make-up ("Makeupg1.csb").
class GamePlaySceneMakeUp final : public MakeUp {
  public:
    static GamePlaySceneMakeUp* create();
    static eng::Scene* createScene();
    GamePlaySceneMakeUp() : MakeUp(Girl::One) {}
};

/// Girl 2's make-up ("MakeupG2.csb").
class GamePlaySceneMakeUpG2 final : public MakeUp {
  public:
    static GamePlaySceneMakeUpG2* create();
    static eng::Scene* createScene();
    GamePlaySceneMakeUpG2() : MakeUp(Girl::Two) {}
};
