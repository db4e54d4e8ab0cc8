/*
 * Builds a placeholder scene for a given activity and girl. createScene() makes the layer and
 * wraps it in a scene of the same name; init() stores the pair before the template's set-up,
 * because setUpScene() reads both for its texts and buttons. Touches on the two buttons then leave
 * through leaveTo().
 */
#include "game/scenes/activities/ComingSoon.h"

#include "engine/scene/Label.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

namespace {
using Names = ComingSoon::Names;
const ActivityScene::Values kComingSoonValues{
    Names::kTable.scene, Names::kSceneFile, nullptr, {60, 720}, false, true, 30, &Names::kTable};
// Hair spa, hair style and make-up put up the ad-loading overlay when entered, as the real
// scenes will; dress-up does not.
const ActivityScene::Values kComingSoonOverlayValues{
    Names::kTable.scene, Names::kSceneFile, nullptr, {60, 720}, true, true, 30, &Names::kTable};
bool showsOverlay(Activity activity) { return activity != Activity::DressUp; }
}

// The activity is not known yet, so these values only hold until init() chooses between the two
// rows.
ComingSoon::ComingSoon() : ActivityScene(kComingSoonValues) {}

ComingSoon* ComingSoon::create(Activity activity, Girl girl) { return eng::createObject<ComingSoon>(activity, girl); }

eng::Scene* ComingSoon::createScene(Activity activity, Girl girl) {
    ComingSoon* layer = create(activity, girl);
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName(activityClassName(activity, girl));
    layer->setName(activityClassName(activity, girl));
    scene->addChild(layer);
    return scene;
}

bool ComingSoon::init(Activity a, Girl g) {
    activity = a;
    girl = g;
    useValues(showsOverlay(a) ? kComingSoonOverlayValues : kComingSoonValues);
    return ActivityScene::init();
}

bool ComingSoon::setUpScene() {
    loadSceneFile();
    homeButton = find(Names::kHome);
    nextButton = find(Names::kNext);
    if (auto* title = find<eng::Label>(Names::kTitle)) title->setString(activityTitle(activity));
    if (auto* who = find<eng::Label>(Names::kWho)) who->setString(girl == Girl::One ? "for the first girl" : "for the second girl");
    // The last activity of the chain has nothing to go on to; touchBegan() repeats this test
    // before it looks at the button.
    if (nextButton && !hasNextActivity(activity)) nextButton->setVisible(false);
    return true;
}

void ComingSoon::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    sceneTimeline->play(Names::kIdleAnimation, true);
}

bool ComingSoon::touchBegan(const TouchAt& at) {
    if (scenefile::hits(homeButton, at.world)) {
        // False after leaving: the touch is not kept, so no move or end follows it.
        leaveTo(&GamePlaySceneSelection::createScene);
        return false;
    }
    if (hasNextActivity(activity) && scenefile::hits(nextButton, at.world)) {
        const Activity next = nextActivity(activity);
        // The pair is copied into locals so that the lambda holds its own values and does not
        // reach back into this layer when the target scene is made.
        const Girl who = girl;
        leaveTo([next, who] { return createActivityScene(next, who); });
        return false;
    }
    return true;
}
