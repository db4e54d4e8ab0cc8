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
#include "game/scenes/activities/MakeUpNames.h"

class MakeUp : public ActivityScene {
public:
    /// Pages of each category and thumbnails on a page.
    static constexpr int kPageCount = 4;
    static constexpr int kSlotsPerPage = 3;

    Girl getGirl() const { return girl; }
    /// True once an item of `category` (0 lips .. 3 lenses) has landed on her this visit.
    bool isCategoryDone(int category) const;
    /// The scene file's timeline (the intro and the "Next" highlight play on it).
    const eng::Timeline* getSceneTimeline() const { return sceneTimeline.get(); }
    /// The girl's timeline ("anim1" plays on it, stepped twice a frame).
    const eng::Timeline* getGirlTimeline() const { return girlTimeline.get(); }
    /// The sprite on her face that items of `category` replace (null outside 0..3).
    eng::Sprite* target(int category) const;

    void onEnterTransitionDidFinish() override;

protected:
    explicit MakeUp(Girl girl);
    bool setUpScene() override;
    void onRootAdded() override;
    bool touchBegan(const TouchAt& at) override;
    void onItemLanded(int category, int itemIndex) override;

private:
    Girl girl;
    std::array<bool, makeup::kCategoryCount> categoryDone{};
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
