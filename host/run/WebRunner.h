#pragma once
// The game in a web page (the browser build): a canvas of the phone's screen, which the page
// letterboxes in the browser's window. Play: one Director frame per animation frame of the
// browser. A script or the autoplay tour: exactly 1/60 s of game time a frame, as headless, so
// its trace is the desktop's, with `framesPerAnimationFrame` frames run before each frame is
// shown. The page hears the end through the functions it defines (see host/web/salon-page.js).
#include "host/run/Options.h"

namespace host {

/// Start the game as `options` say; returns at once for play (the browser drives the frames),
/// after the script or tour otherwise. The process exit code.
int runWeb(const Options& options, int framesPerAnimationFrame);

}  // namespace host
