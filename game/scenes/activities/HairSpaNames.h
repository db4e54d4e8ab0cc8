/*
 * Holds the hair spa's node paths, animation names and asset paths as compile-time strings, then
 * gathers them into one table per girl. HairSpaSteps.h builds its beats and tool rows from the
 * same constants, so a changed string reaches both the running steps and the tables. The strings
 * are lookup keys: odd spellings such as "Shampo" or "dumy" have to stay as the scene files have
 * them. A new constant must also be added to its group's array, or the tables will not list it.
 */
#pragma once
// Every name the hair spa looks up, plays or loads, spelled once (see game/scenefile/SceneNames.h):
// the scene's code uses these constants, and the asset check walks the two girls' tables.
#include "game/scenefile/SceneNames.h"

namespace hairspa {

// ---- nodes of "HairSpa.csb" / "HairSpaG2.csb" (paths under the root) ------------------------
inline constexpr const char* kGirl = "girl";
inline constexpr const char* kHairZone = "dumy";  ///< the box the hand must overlap
inline constexpr const char* kShampoo = "Shampo";
inline constexpr const char* kShower = "shower";
inline constexpr const char* kDryer = "dryer";
inline constexpr const char* kOil = "oil";
inline constexpr const char* kShiner = "shiner";
inline constexpr const char* kHand = "handdown_35";  ///< dragged while rubbing
// Its opacity is driven by the beats: the shower steps thin it from 255 through 200, 170, 130, 120
// and 100 to 0.
inline constexpr const char* kFoam = "girl/MainB/shampo_JhagB/jhag";
// Takes over from the foam: the shower sets it to 255 in the same moment the foam reaches 0, and
// the dryer then fades it to 0.
inline constexpr const char* kDrops = "girl/MainB/shampo_JhagB/water_drops";
inline constexpr const char* kHome = "home";
inline constexpr const char* kNext = "next";
// Both girls' tables share this list, so each path has to exist in both scene files.
inline constexpr const char* kNodes[] = {kGirl,   kHairZone, kShampoo, kShower, kDryer, kOil,
                                         kShiner, kHand,     kFoam,    kDrops,  kHome,  kNext};

// ---- animations of the scene timeline -------------------------------------------------------
inline constexpr const char* kShampooReady = "shampo_ready";
inline constexpr const char* kShampooWorking = "shampo_w";
inline constexpr const char* kHandHint = "handIndi";
inline constexpr const char* kShowerReady = "shower_ready";
// Plays once while the shower's waits run, which add up to about 9.17 s; the dryer becomes ready
// after them.
inline constexpr const char* kShowerWorking = "shower_w";
inline constexpr const char* kDryerReady = "dryer_r";
inline constexpr const char* kDryerWorking = "dryer_w";
inline constexpr const char* kOilReady = "oil_ready";
inline constexpr const char* kOilWorking = "oilworking";
inline constexpr const char* kShinerReady = "shinerR";
inline constexpr const char* kShinerWorking = "shainer";
// An animation, not the button: the node is kNext, "next" in lower case.
inline constexpr const char* kNextHint = "Next";
inline constexpr const char* kAnimations[] = {
    kShampooReady, kShampooWorking, kHandHint,   kShowerReady, kShowerWorking, kDryerReady,
    kDryerWorking, kOilReady,       kOilWorking, kShinerReady, kShinerWorking, kNextHint};
/// The frame the scene timeline holds while the hand is dragged (it shows the hand at rest).
inline constexpr int kRubbingFrame = 330;

// ---- the character file -----------------------------------------------------------------------
inline constexpr const char* kGirlIdle = "anim1";

// ---- particles ----------------------------------------------------------------------------------
inline constexpr const char* kClickParticles = "particles/click_1.plist";
inline constexpr const char* kIntroParticles = "particles/bubbleOnStart1.plist";
inline constexpr const char* kFoamDoneParticles = "particles/dryerComplete.plist";
inline constexpr const char* kRubParticles = "particles/bubble.plist";
inline constexpr const char* kParticles[] = {kClickParticles, kIntroParticles, kFoamDoneParticles,
                                             kRubParticles};

// ---- sounds -------------------------------------------------------------------------------------
inline constexpr const char* kStartSound = "sounds/Spa_start.mp3";
// Heard when the shampoo's 7 s wait ends, not at the touch; girl 2 gets kShowerSound at that beat.
inline constexpr const char* kShampooSound = "sounds/shampo.mp3";
inline constexpr const char* kShowerSound = "sounds/shower.mp3";
// Marks the end of the oil step, after its 7.5 s wait.
inline constexpr const char* kOilSound = "sounds/oil.mp3";
inline constexpr const char* kRubSound = "sounds/rubbing.mp3";
inline constexpr const char* kCompletionSound = "sounds/completion.mp3";
inline constexpr const char* kSounds[] = {kStartSound, kShampooSound, kShowerSound,
                                          kOilSound,   kRubSound,     kCompletionSound};
/// Girl 2 never hears the shampoo's own sound.
inline constexpr const char* kGirl2Sounds[] = {kStartSound, kShowerSound, kOilSound, kRubSound,
                                               kCompletionSound};

// ---- files per girl -----------------------------------------------------------------------------
inline constexpr const char* kSceneFiles[] = {"HairSpa.csb", "HairSpaG2.csb"};
// Parallel to kSceneFiles and kClassNames: index 0 is girl 1, index 1 girl 2, so the order must
// match in all three.
inline constexpr const char* kCharacterFiles[] = {"Char_g1HairSpa.csb", "Char_g2HairSpa.csb"};
inline constexpr const char* kClassNames[] = {"GamePlaySceneHairSpa", "GamePlaySceneHairSpaG2"};
inline constexpr const char* kGirlAnimations[] = {kGirlIdle};

// ---- the tables
// -----------------------------------------------------------------------------------
inline constexpr scenefile::FileNames kGirl1Files[] = {{kSceneFiles[0], kNodes, kAnimations},
                                                       {kCharacterFiles[0], {}, kGirlAnimations}};
// Only the file names differ from girl 1's rows; the character row lists no nodes, just the idle
// animation.
inline constexpr scenefile::FileNames kGirl2Files[] = {{kSceneFiles[1], kNodes, kAnimations},
                                                       {kCharacterFiles[1], {}, kGirlAnimations}};
inline constexpr scenefile::SceneNames kGirl1Table{
    kClassNames[0], {}, kSounds, kParticles, kGirl1Files};
// Takes kGirl2Sounds in place of kSounds, which leaves the shampoo sound out of this girl's table.
inline constexpr scenefile::SceneNames kGirl2Table{
    kClassNames[1], {}, kGirl2Sounds, kParticles, kGirl2Files};

}  // namespace hairspa
