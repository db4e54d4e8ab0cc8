#pragma once
// The two girls, the four activities, and which scene opens an activity for a girl.
//
// Every way into an activity (the activity selection's buttons, each activity's next button)
// goes through createActivityScene, so the scene of an activity is chosen in one place.
#include "engine/scene/Scene.h"

enum class Girl { One = 1, Two = 2 };

/// In the order the activities follow one another.
enum class Activity { HairSpa, HairStyle, MakeUp, DressUp };

inline constexpr Activity kAllActivities[] = {Activity::HairSpa, Activity::HairStyle, Activity::MakeUp,
                                              Activity::DressUp};

/// The scene class of the activity for the girl ("GamePlaySceneHairSpa", "GamePlaySceneMakeUpG2").
const char* activityClassName(Activity activity, Girl girl);
/// What the player reads for the activity ("Hair spa").
const char* activityTitle(Activity activity);
/// True for every activity but the last (dress-up has no next).
bool hasNextActivity(Activity activity);
/// The activity after `activity` (dress-up: dress-up).
Activity nextActivity(Activity activity);

/// A new scene of the activity for the girl, ready for Animations::runScene (null for a value
/// outside the enum).
eng::Scene* createActivityScene(Activity activity, Girl girl);

/// Scene makers of fixed targets, for the template's leaving sequence.
template <Activity A, Girl G>
eng::Scene* createActivitySceneFor() {
    return createActivityScene(A, G);
}
