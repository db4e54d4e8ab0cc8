#pragma once
// Every name the make-up scene looks up or plays, spelled once: the scene code uses these, and
// the asset check is built from the same constants.
namespace makeup {

// ---- files, per girl --------------------------------------------------------------------------
inline constexpr const char* kSceneFileG1 = "Makeupg1.csb";
inline constexpr const char* kSceneFileG2 = "MakeupG2.csb";
inline constexpr const char* kCharacterFileG1 = "Char_g1Makeup.csb";
inline constexpr const char* kCharacterFileG2 = "Char_g2Makeup.csb";
/// Both girls wear the same items: category c's images are in prefix + c + "/".
inline constexpr const char* kItemFolderPrefix = "MakeUpG1/item_";

// ---- nodes of the scene file (paths under the root) --------------------------------------------
inline constexpr const char* kGirl = "girl";
inline constexpr const char* kHome = "home";
inline constexpr const char* kNext = "Next";
inline constexpr const char* kGrid = "grid";
inline constexpr const char* kPageUp = "grid/up";
inline constexpr const char* kPageDown = "grid/down";

// ---- the four categories, in index order --------------------------------------------------------
inline constexpr int kCategoryCount = 4;
inline constexpr int kLenses = 3;  ///< the category whose landing may start the "Next" highlight
/// The category buttons under the root.
inline constexpr const char* kCategoryButtons[kCategoryCount] = {"btn0", "btn1", "btn2", "btn3"};
/// The sprite under the girl that an item of the category replaces.
inline constexpr const char* kTargets[kCategoryCount] = {"MainB/lipB/lip", "MainB/blushB/blush",
                                                         "MainB/EyeShadeB/eyeshade", "MainB/lenzB/lens"};
/// What she says when an item of the category has landed.
inline constexpr const char* kVoiceLines[kCategoryCount] = {
    "sounds/randomly_choice_is_perfect.mp3", "sounds/randomly_great_work.mp3",
    "sounds/randomly_iam_just_loving_it.mp3", "sounds/randomly_Thankyou.mp3"};

// ---- animations ---------------------------------------------------------------------------------
inline constexpr const char* kItemsIn = "itemsIn";         ///< the category buttons come in (once)
inline constexpr const char* kButtonsReady = "btnb_ready";  ///< they invite a tap (once)
inline constexpr const char* kNextHint = "Next";           ///< the next button's looping highlight
inline constexpr const char* kSceneAnimations[] = {kItemsIn, kButtonsReady, kNextHint};
inline constexpr const char* kGirlIdle = "anim1";           ///< on the character file, looping

// ---- particles and sounds -------------------------------------------------------------------------
inline constexpr const char* kTrailParticles = "particles/moveParticle.plist";
inline constexpr const char* kSparkleParticles = "particles/dressSparkle.plist";
inline constexpr const char* kFlightSound = "applyItem.mp3";
/// Played by the item grid: a category chosen, a thumbnail chosen.
inline constexpr const char* kCategorySound = "selection.mp3";
inline constexpr const char* kItemSound = "selectitem.mp3";

}  // namespace makeup
