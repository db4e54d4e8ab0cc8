#pragma once
// `--monkey N`: N seeded random events — taps, drags, back presses, background and foreground,
// host messages — to shake out crashes. The same seed gives the same events.
#include "host/Options.h"
#include "host/ScriptPlayer.h"

namespace host {

/// Play `events` random events; 0 when the game survived them.
int runMonkey(ScriptHost& host, const Options& options, long events);

}  // namespace host
