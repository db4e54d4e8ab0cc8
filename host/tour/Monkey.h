#pragma once
// `--monkey N --seed S`: N seeded random events to shake out crashes, hangs and stuck input:
// taps and drags (half of them aimed at nodes the running scene shows), back presses, trips
// to the background and back, host messages sane and not (banner reports, unknown names,
// malformed JSON, huge and non-UTF-8 texts), and random waits. The exit dialog's "yes" is
// never tapped, so the run goes on. The same seed gives the same events.
//
// The run fails (exit 1) when the game ends before N events were sent, or when the scene
// touch gate stays closed for more than 10 s of game time while no dialog is open: the game
// would be stuck for a player. A crash or a sanitizer report ends the process on its own.
#include <set>
#include <string>

#include "host/run/GameSession.h"
#include "host/run/Options.h"
#include "host/script/ScriptPlayer.h"

namespace host {

/// What a monkey run did.
struct MonkeyReport {
    long asked = 0;
    long sent = 0;                    ///< events sent to the game
    std::set<std::string> scenes;     ///< scene classes entered
    long gateChecks = 0;              ///< frames the touch gate was checked
    double longestClosedGate = 0;     ///< seconds, with no dialog open
    std::string failure;              ///< why the run failed, "" when it did not
};

/// Play `events` random events and report; the report's failure is empty when the game
/// survived them all.
MonkeyReport playMonkey(GameSession& session, ScriptHost& host, const Options& options, long events);

/// The run as `salon --monkey` does it: play, print the report to stderr, 0 or 1.
int runMonkey(GameSession& session, ScriptHost& host, const Options& options, long events);

/// Longest time the gate may stay closed with no dialog open before the game counts as stuck.
inline constexpr double kStuckGateSeconds = 10.0;

}  // namespace host
