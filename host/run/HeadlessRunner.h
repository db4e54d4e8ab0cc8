#pragma once
// `salon --headless`: no window, no display, no sound card; a virtual clock at exactly 60 steps
// per game second; pixels drawn only for the frames that are captured.
#include "host/run/Options.h"

namespace host {

/// Run the game headless as `options` say; returns the process exit code.
int runHeadless(const Options& options);

}  // namespace host
