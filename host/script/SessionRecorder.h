#pragma once
// Writes what a player does in the window as a script that `salon --headless --script` replays:
// taps and drags start on the named node under the finger (`@name`, or `@a/b` where a name is
// not unique) and fall back to coordinates; back, background and foreground; the waits between
// them in game seconds; a screenshot line where the player pressed F12.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace host {

class SessionRecorder {
public:
    /// `seed`: the random source's seed of the session, named in the replay line it writes.
    explicit SessionRecorder(uint32_t seed = 1) : seed_(seed) {}

    /// Game time of each call is read from the director; points are in design space.
    void down(eng::Vec2 design);
    void move(eng::Vec2 design);
    void up(eng::Vec2 design);
    void back();
    void background();
    void foreground();
    void screenshot();

    /// The script so far (a pending finger is left out until it lifts).
    std::string text() const;
    /// Write the script to `path` (its folder is made); false with `error` when it cannot.
    bool save(const std::string& path, std::string& error) const;

    /// A finger that lifts within this time and this distance of where it went down is a tap.
    static constexpr double kTapSeconds = 0.5;
    static constexpr float kTapSlop = 12;

private:
    /// A command taking `frames` frames of the replay, at game time `t`: a wait goes first when
    /// the replay would otherwise be early.
    void emit(double t, const std::string& command, long frames);
    void flushDown();

    uint32_t seed_;
    std::vector<std::string> lines_;
    double replayTime_ = 0;  // where the replay's clock stands after the lines so far
    bool fingerDown_ = false;
    bool downWritten_ = false;
    double downTime_ = 0;
    eng::Vec2 downAt_;
    std::string downRef_;
    unsigned long lastMoveFrame_ = ~0ul;
    int shots_ = 0;
};

/// A script point for `design`: the front-most named node under it that a script names back to
/// the same node, where its centre stands in for the point; otherwise the coordinates.
std::string scriptPointAt(eng::Vec2 design);

}  // namespace host
