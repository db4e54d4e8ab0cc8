#pragma once
// The hair spa of one girl: shampoo (then the foam rubbed in with the hand), shower, dryer,
// oil, shiner, one tool after the other. A ready tool loops its "ready" animation; touching
// it runs its timed steps (HairSpaSteps.h), at whose end the next tool is ready. After the
// shiner the next button's hint loops. Home (girl selection) and next (hair style of the same
// girl) work at any time and stop whatever runs.
//
// One implementation for both girls (HairSpa, parameterised by the girl); the two scene names
// are thin types over it. What differs per girl is a row of the girl table in HairSpa.cpp and
// the girl-2 sound of a beat.
#include <span>

#include "engine/particles/ParticleSystem.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"
#include "game/scenes/activities/HairSpaSteps.h"

class HairSpa : public ActivityScene {
  public:
    Girl getGirl() const { return girl; }
    /// The introduction: the start sound, 1.5 s later the girl idles and the shampoo is ready.
    void onEnterTransitionDidFinish() override;

    // ---- step state (read by tests and the host) ---------------------------------------------
    bool isReady(hairspa::Ready flag) const;
    bool isRubbing() const { return rubbing; }
    /// Moves counted while the hand overlapped the hair zone since the foam was last complete.
    int getRubCount() const { return rubCount; }
    eng::Timeline* getSceneTimeline() const { return sceneTimeline.get(); }
    eng::Timeline* getGirlTimeline() const { return girlTimeline.get(); }

  protected:
    explicit HairSpa(Girl girl);
    bool setUpScene() override;
    bool touchBegan(const TouchAt& at) override;
    void touchMoved(const TouchAt& at) override;
    void touchEnded(const TouchAt& at) override;

  private:
    /// The step-state field of `which` (const or not, as `spa` is).
    template <class Spa>
    static auto& flagIn(Spa& spa, hairspa::Ready which);
    bool& flag(hairspa::Ready which);
    /// Clear the tool's flag and run its steps, when it is ready and hit; true when it started.
    bool startTool(const hairspa::ToolStep& tool, const TouchAt& at);
    /// The beats as one chain of waits and calls on this layer.
    void runBeats(std::span<const hairspa::Beat> beats);
    void playBeat(const hairspa::Beat& beat);
    void pickUpHand();
    void completeFoam();
    /// Leave for `target`; the hand's own return stops with everything else.
    void leave(const SceneMaker& target);

    Girl girl;

    // Step state.
    bool shampooReady = true;
    bool handReady = false;
    bool rubbing = false;
    bool showerReady = false;
    bool dryerReady = false;
    bool oilReady = false;
    bool shinerReady = false;
    int rubCount = 0;

    // Nodes, owned by the node tree.
    eng::Node* hairZone = nullptr;
    eng::Node* tools[5] = {};
    eng::Node* hand = nullptr;
    eng::Node* foam = nullptr;
    eng::Node* drops = nullptr;

    eng::ParticleSystem* clickParticle = nullptr;
    eng::ParticleSystem* introParticle = nullptr;
    eng::ParticleSystem* foamDoneParticle = nullptr;
    eng::ParticleSystem* rubParticle = nullptr;
};

/// Girl 1's hair spa ("HairSpa.csb").
class GamePlaySceneHairSpa final : public HairSpa {
  public:
    static GamePlaySceneHairSpa* create();
    static eng::Scene* createScene();
    GamePlaySceneHairSpa() : HairSpa(Girl::One) {}
};

/// Girl 2's hair spa ("HairSpaG2.csb").
class GamePlaySceneHairSpaG2 final : public HairSpa {
  public:
    static GamePlaySceneHairSpaG2* create();
    static eng::Scene* createScene();
    GamePlaySceneHairSpaG2() : HairSpa(Girl::Two) {}
};
