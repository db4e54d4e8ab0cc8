#pragma once
// Plays a script against the running game and checks its expectations.
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "host/run/GameSession.h"
#include "host/script/Script.h"
#include "host/run/TouchInput.h"

namespace host {

/// What a script needs from the program that runs it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    /// Run `n` frames of 1/60 s; false when the game ended meanwhile.
    virtual bool runFrames(long n) = 0;
    /// Write the next drawn frame as NAME.png in the screenshots folder; false (with `error`)
    /// when a picture asked for was not written.
    virtual bool screenshot(const std::string& name, std::string& error) = 0;
};

class ScriptPlayer {
public:
    ScriptPlayer(GameSession& session, ScriptHost& host) : session_(session), host_(host) {}
    /// Play every command. Exit code: 0 every expect held, 1 one failed, 2 the script broke
    /// (a node it names is not there). Messages go to stderr.
    int play(const Script& script);

private:
    enum class Outcome { Ok, Failed, Broken };
    Outcome run(const ScriptCommand& c);
    /// tap, down, move, up, drag, rub: the finger, a frame a phase.
    Outcome touch(const ScriptCommand& c);
    /// key back, background, foreground, host banner, host send, screenshot.
    Outcome event(const ScriptCommand& c);
    /// expect scene, setting, visible, hidden, opacity, image: the game as it stands.
    Outcome expectState(const ScriptCommand& c);
    /// expect sent, unsent, sound, url: what the game did since the last such expect.
    Outcome expectRecorded(const ScriptCommand& c);
    bool point(const ScriptPoint& p, eng::Vec2& out);
    eng::Node* node(const ScriptPoint& p);
    Outcome expect(bool held, const std::string& what, const std::string& found);
    bool frames(long n);
    /// `wait overlay`: frames until the scene has come in and its ad-loading overlay, and the
    /// host's ad card that follows it, have gone.
    Outcome waitForOverlay();
    bool sceneCoveredOrComing();

    GameSession& session_;
    ScriptHost& host_;
    TouchInput finger_;
    const Script* script_ = nullptr;
    const ScriptCommand* current_ = nullptr;
    size_t sentCursor_ = 0, soundCursor_ = 0, urlCursor_ = 0;
    bool ended_ = false;
};

}  // namespace host
