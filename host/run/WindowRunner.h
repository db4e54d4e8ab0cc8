#pragma once
// `salon`: the game in a resizable window. The mouse is the finger, Esc and Backspace the back
// key; losing focus or minimising sends the app to the background; closing ends the game as
// the exit dialog's "yes" would.
#include "host/run/Options.h"

namespace host {

/// Play in a window; returns the process exit code.
int runWindow(const Options& options);

}  // namespace host
