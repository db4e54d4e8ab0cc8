#pragma once
// `--autoplay`: a built-in tour through the game for one girl, as a script.
#include <string>

#include "host/run/GameSession.h"
#include "host/run/Options.h"
#include "host/script/ScriptPlayer.h"

namespace host {

/// The tour's script text for girl 1 or 2; `screenshots` adds a screenshot at every step.
std::string autoplayScript(int girl, bool screenshots);
/// Play the tour; the exit code of the script.
int runAutoplay(GameSession& session, ScriptHost& host, const Options& options);

}  // namespace host
