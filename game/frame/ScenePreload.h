#pragma once
// A scene's images loaded ahead of it: what a loading screen does for the scene that follows.
#include "game/scenefile/SceneNames.h"

/// Have the images a scene's names table lists (those its scene files show and its own)
/// decoded and uploaded behind the frames that follow, so the scene, asked for later, finds
/// them ready in the texture cache. Nothing happens where images load when first drawn
/// (headless runs, frames drawn on request).
void preloadSceneImages(const scenefile::SceneNames& table);
