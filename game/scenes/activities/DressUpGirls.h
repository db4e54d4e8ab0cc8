#pragma once
// The girl table of the dress-up scenes: every difference between the two girls, one row each.
// Shared by the scene (DressUp.cpp) and its photo (DressUpPhoto.cpp).
#include <array>
#include <vector>

#include "game/scenes/activities/DressUp.h"

namespace dressup {

/// One step of putting the scene back after a capture.
enum class Restore { OpenGate, Squeeze, CategoryButtons, HomeAndCamera, SoundButton };

struct GirlRow {
    ActivityScene::Values values;
    /// The girl's own line when an item of a category lands (null: only the random line).
    std::array<const char*, DressUp::kCategories> categoryLines;
    /// The camera asks the host for an interstitial before the capture.
    bool interstitialBeforePhoto;
    /// The order the scene comes back in after a capture; "savePhoto" follows a success.
    std::vector<Restore> restore;
};

/// The row of `girl`.
const GirlRow& rowOf(Girl girl);

}  // namespace dressup
