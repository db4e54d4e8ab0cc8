#pragma once
// The stand-in of an activity that is not built yet: it says "coming soon", and its home
// and next buttons go where the activity's would (the girl selection; the next activity of
// the same girl), so the whole chain can be played. Its scene carries the activity's class
// name, and hair spa, hair style and make-up show the ad-loading overlay and ask for the
// interstitial, as the real scenes will.
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"

class ComingSoon : public ActivityScene {
public:
    /// Every name the placeholder uses (see game/scenes/SceneNames.h).
    struct Names {
        static constexpr const char* kSceneFile = "ComingSoon.csb";
        static constexpr const char* kTitle = "title";
        static constexpr const char* kWho = "message/who";
        static constexpr const char* kHome = "home";
        static constexpr const char* kNext = "next";
        static constexpr const char* kIdleAnimation = "idle";

        static constexpr const char* kNodes[] = {kTitle, kWho, kHome, kNext};
        static constexpr const char* kAnimations[] = {kIdleAnimation};
        static constexpr scenefile::FileNames kFiles[] = {{kSceneFile, kNodes, kAnimations}};
        static constexpr scenefile::SceneNames kTable{"ComingSoon", {}, {}, {}, kFiles};
    };

    static ComingSoon* create(Activity activity, Girl girl);
    /// A scene named after the activity's class ("GamePlaySceneMakeUpG2").
    static eng::Scene* createScene(Activity activity, Girl girl);
    using ActivityScene::init;
    bool init(Activity activity, Girl girl);

    Activity getActivity() const { return activity; }
    Girl getGirl() const { return girl; }
    void onEnterTransitionDidFinish() override;

    ComingSoon();

protected:
    bool setUpScene() override;
    bool touchBegan(const TouchAt& at) override;

private:
    Activity activity = Activity::HairSpa;
    Girl girl = Girl::One;
};
