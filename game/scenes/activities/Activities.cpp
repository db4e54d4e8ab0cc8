/*
 * Maps an activity and a girl to class names, titles and new scenes, and defines the order in
 * which activities follow one another. Names and titles come from one table indexed by the enum,
 * while scenes are made by a switch.
 */
#include "game/scenes/activities/Activities.h"

#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/HairSpa.h"
#include "game/scenes/activities/HairStyle.h"
#include "game/scenes/activities/MakeUp.h"

namespace {
struct ActivityRow {
    const char* girl1Class;
    const char* girl2Class;
    const char* title;
};
// Rows must stay in the order of the Activity enum, because its value is the index: HairSpa is row
// 0 and DressUp row 3.
constexpr ActivityRow kRows[] = {
    {.girl1Class = "GamePlaySceneHairSpa", .girl2Class = "GamePlaySceneHairSpaG2", .title = "Hair spa"},
    {.girl1Class = "GamePlaySceneHairStyle", .girl2Class = "GamePlaySceneHairStyleG2", .title = "Hair style"},
    {.girl1Class = "GamePlaySceneMakeUp", .girl2Class = "GamePlaySceneMakeUpG2", .title = "Make-up"},
    {.girl1Class = "GamePlaySceneDressUp", .girl2Class = "GamePlaySceneDressUpG2", .title = "Dress-up"},
};
// There is no range check, so the activity must be one of the four enumerators.
const ActivityRow& row(Activity a) { return kRows[static_cast<int>(a)]; }
}  // namespace

const char* activityClassName(Activity activity, Girl girl) {
    return girl == Girl::One ? row(activity).girl1Class : row(activity).girl2Class;
}

const char* activityTitle(Activity activity) { return row(activity).title; }

bool hasNextActivity(Activity activity) { return activity != Activity::DressUp; }

Activity nextActivity(Activity activity) {
    // MakeUp (2) gives DressUp (3); DressUp gives itself, which keeps the cast within the enum.
    return hasNextActivity(activity) ? static_cast<Activity>(static_cast<int>(activity) + 1) : activity;
}

eng::Scene* createActivityScene(Activity activity, Girl girl) {
    switch (activity) {
    case Activity::HairSpa:
        return girl == Girl::One ? GamePlaySceneHairSpa::createScene() : GamePlaySceneHairSpaG2::createScene();
    case Activity::HairStyle:
        return girl == Girl::One ? GamePlaySceneHairStyle::createScene() : GamePlaySceneHairStyleG2::createScene();
    case Activity::MakeUp:
        return girl == Girl::One ? GamePlaySceneMakeUp::createScene() : GamePlaySceneMakeUpG2::createScene();
    case Activity::DressUp:
        return girl == Girl::One ? GamePlaySceneDressUp::createScene() : GamePlaySceneDressUpG2::createScene();
    }
    // Reached only by a value outside the enum, since each case returns.
    return nullptr;
}
