/*
 * Replays a parsed script against the running game, one command after another: play hands each to
 * run, which passes it to a helper for touches, app events, checks of the present state or checks
 * of recorded history. The helpers step the game through frames, which sets ended_ once the host
 * reports the end, and play then stops after the command in hand. A failed expectation lets the
 * script go on, while a node that cannot be found stops it at once. Three cursors mark how far
 * earlier expects have read the session's logs, so the order of expect lines matters.
 */
#include "host/script/ScriptPlayer.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/loadAd.h"
#include "host/script/NodeFinder.h"

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

/// A tap is down and up in consecutive frames.
constexpr long kFramesPerPhase = 1;

// Parsing and dumping again makes texts that differ just in key order or spacing equal: {"b": 1,
// "a": 2} becomes {"a":2,"b":1}. Text that does not parse comes back unchanged, and so does a bare
// number or string, since jansson without flags takes just an object or array at the top.
std::string sortedJson(const std::string& text) {
    json_error_t error;
    json_t* v = json_loads(text.c_str(), 0, &error);
    if (!v) return text;
    char* dumped = json_dumps(v, JSON_COMPACT | JSON_SORT_KEYS | JSON_ENSURE_ASCII);
    std::string s = dumped ? dumped : text;
    // The dumped text belongs to the caller, and s has its own copy by now. A failed dump gives
    // null, which free accepts.
    std::free(dumped);
    json_decref(v);
    return s;
}

// Feeds the "found ..." half of a failure message, so an empty list needs a word of its own.
std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "nothing";
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}

}  // namespace

// Keeps pointers to the script and the current command so that messages can name file and line. A
// further call on the same player goes on with the cursors and ended_ as they were left.
int ScriptPlayer::play(const Script& script) {
    script_ = &script;
    bool failed = false;
    for (const ScriptCommand& c : script.commands) {
        current_ = &c;
        const Outcome o = run(c);
        // Broken outranks earlier failures: the result is 2 even when an expect has already
        // failed.
        if (o == Outcome::Broken) return 2;
        failed |= o == Outcome::Failed;
        // The end of the game is no failure in itself; the result is what the commands up to here
        // earned.
        if (ended_) break;
    }
    return failed ? 1 : 0;
}

// Steps one frame at a time and looks again before each, so a scene that is already clear costs no
// frame.
ScriptPlayer::Outcome ScriptPlayer::waitForOverlay() {
    // However long the scene's own overlay lasts: the fade, the overlay, the card after it.
    const double bound = Animations::kSceneFadeSeconds + loadAd::kOverlaySeconds + HostStandIn::kCardSeconds + 1;
    // Frames are 1/60 s, so a bound of 6.5 s would allow 390 of them. The 1 added above is a
    // second of slack.
    const long limit = std::lround(bound * 60);
    for (long n = 0; sceneCoveredOrComing(); ++n) {
        if (n >= limit) return expect(false, "the scene to take taps", "it still covered after " + std::to_string(bound) + " s");
        // A game that ends during the wait counts as Ok here; play sees ended_ and stops.
        if (!frames(1)) return Outcome::Ok;
    }
    return Outcome::Ok;
}

bool ScriptPlayer::sceneCoveredOrComing() {
    eng::Director* director = eng::Director::getInstance();
    if (director->isInTransition()) return true;
    if (HostStandIn* standIn = session_.standIn(); standIn && standIn->isCardShowing()) return true;
    eng::Scene* scene = director->getRunningScene();
    if (!scene || scene->getChildren().empty()) return false;
    // Just the first child is looked at. If it is not a loadAd the cast gives null and the scene
    // counts as clear.
    const auto* layer = dynamic_cast<const loadAd*>(scene->getChildren().front());
    return layer && layer->isOverlayShowing();
}

// Once ended_ is set the host is not asked for frames again, so callers may ignore the result and
// let their loops run out.
bool ScriptPlayer::frames(long n) {
    if (ended_) return false;
    if (!host_.runFrames(n)) ended_ = true;
    return !ended_;
}

// The point must hold a node reference, as the optional is read without a test. The reason for a
// failed lookup is printed here, so callers just return Broken.
eng::Node* ScriptPlayer::node(const ScriptPoint& p) {
    std::string why;
    eng::Node* n = findScriptNode(*p.node, why);
    if (!n) std::fprintf(stderr, "%s:%d: %s\n", script_->file.c_str(), current_->line, why.c_str());
    return n;
}

// A node is turned into its centre at the moment of the call; if it moves later, the point does
// not follow. On false, out is left as it was.
bool ScriptPlayer::point(const ScriptPoint& p, eng::Vec2& out) {
    if (!p.node) {
        out = p.xy;
        return true;
    }
    eng::Node* n = node(p);
    if (!n) return false;
    out = worldCentre(n);
    return true;
}

// Prints in the form "FILE:LINE: expected scene A, found scene B", and just when the check did not
// hold.
ScriptPlayer::Outcome ScriptPlayer::expect(bool held, const std::string& what, const std::string& found) {
    if (held) return Outcome::Ok;
    std::fprintf(stderr, "%s:%d: expected %s, found %s\n", script_->file.c_str(), current_->line, what.c_str(),
                 found.c_str());
    return Outcome::Failed;
}

ScriptPlayer::Outcome ScriptPlayer::run(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Wait:
            // Rounds to the nearest frame: 0.5 s is 30 frames, and 0.51 s (30.6) is 31.
            frames(std::lround(c.seconds * 60));
            return Outcome::Ok;
        case Kind::WaitOverlay:
            return waitForOverlay();
        case Kind::Frames:
            frames(c.count);
            return Outcome::Ok;
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Drag:
        case Kind::Rub:
            return touch(c);
        case Kind::KeyBack:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::HostBanner:
        case Kind::HostSend:
        case Kind::Screenshot:
            return event(c);
        case Kind::ExpectScene:
        case Kind::ExpectSetting:
        case Kind::ExpectVisible:
        case Kind::ExpectHidden:
        case Kind::ExpectOpacity:
        case Kind::ExpectImage:
            return expectState(c);
        case Kind::ExpectSent:
        case Kind::ExpectUnsent:
        case Kind::ExpectSound:
        case Kind::ExpectUrl:
            return expectRecorded(c);
    }
    return Outcome::Ok;
}

// Points are looked up before the finger goes down, so a missing node never leaves a press
// hanging. SessionRecorder counts the same frames for these commands: two for a tap, one each for
// down, move and up. A change here must be made there too.
ScriptPlayer::Outcome ScriptPlayer::touch(const ScriptCommand& c) {
    eng::Vec2 a, b;
    switch (c.kind) {
        case Kind::Tap:
            if (!point(c.from, a)) return Outcome::Broken;
            finger_.down(a);
            // Gives the game a frame with the finger down before it lifts.
            frames(kFramesPerPhase);
            finger_.up(a);
            frames(kFramesPerPhase);
            return Outcome::Ok;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (!point(c.from, a)) return Outcome::Broken;
            if (c.kind == Kind::Down) finger_.down(a);
            else if (c.kind == Kind::Move) finger_.move(a);
            else finger_.up(a);
            frames(kFramesPerPhase);
            return Outcome::Ok;
        case Kind::Drag: {
            // Both ends are fixed before the press, so an end node that moves during the drag does
            // not bend its path.
            if (!point(c.from, a) || !point(c.to, b)) return Outcome::Broken;
            finger_.down(a);
            frames(kFramesPerPhase);
            for (long i = 1; i <= c.count; ++i) {
                // Counting from 1 makes the last step land on b: four steps give 0.25, 0.5, 0.75
                // and 1. With a count of zero the loop is skipped, and so is the division.
                const float t = static_cast<float>(i) / static_cast<float>(c.count);
                finger_.move(a + (b - a) * t);
                frames(kFramesPerPhase);
            }
            finger_.up(b);
            frames(kFramesPerPhase);
            return Outcome::Ok;
        }
        case Kind::Rub: {
            eng::Node* start = node(c.from);
            // The second lookup is skipped when the first fails, so one message is printed, not
            // two.
            eng::Node* area = start ? node(c.to) : nullptr;
            if (!start || !area) return Outcome::Broken;
            const eng::Rect box = worldBox(area);
            finger_.down(worldCentre(start));
            frames(kFramesPerPhase);
            // Criss-cross the area: left and right along rows that walk down and up it.
            for (long i = 0; i < c.count; ++i) {
                // Even moves go to the left and odd ones to the right, 15% in from the edge: a box
                // from x 100 with width 200 gives 130 and 270.
                const float x = (i % 2 == 0) ? box.getMinX() + box.size.width * 0.15f : box.getMaxX() - box.size.width * 0.15f;
                // Two moves share a row, and after ten moves the rows start over. Move 7 is on row
                // 3, so row is 0.75 and y lies at 0.2 + 0.6 * 0.75 = 0.65 of the height.
                const float row = static_cast<float>((i / 2) % 5) / 4.0f;
                finger_.move({x, box.getMinY() + box.size.height * (0.2f + 0.6f * row)});
                frames(kFramesPerPhase);
            }
            finger_.up(worldCentre(area));
            frames(kFramesPerPhase);
            return Outcome::Ok;
        }
        default:
            break;
    }
    return Outcome::Ok;
}

// The back key gets a frame to take effect, while background and foreground step none.
// SessionRecorder's timing counts on this.
ScriptPlayer::Outcome ScriptPlayer::event(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::KeyBack:
            TouchInput::pressBack();
            frames(1);
            return Outcome::Ok;
        case Kind::Background:
            eng::Application::getInstance()->applicationDidEnterBackground();
            return Outcome::Ok;
        case Kind::Foreground:
            eng::Application::getInstance()->applicationWillEnterForeground();
            return Outcome::Ok;
        case Kind::HostBanner:
            session_.standIn()->reportBanner(static_cast<int>(c.count));
            return Outcome::Ok;
        case Kind::HostSend:
            session_.standIn()->send(c.name);
            return Outcome::Ok;
        case Kind::Screenshot: {
            std::string error;
            if (host_.screenshot(c.name, error)) return Outcome::Ok;
            // The run goes on (later pictures may still be written) but does not pass.
            std::fprintf(stderr, "%s:%d: screenshot %s: %s\n", script_->file.c_str(), c.line, c.name.c_str(),
                         error.c_str());
            return Outcome::Failed;
        }
        default:
            break;
    }
    return Outcome::Ok;
}

// No frame is stepped here, so the check sees the game just as the previous command left it.
ScriptPlayer::Outcome ScriptPlayer::expectState(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::ExpectScene: {
            const std::string name = GameSession::runningSceneName();
            return expect(name == c.name, "scene " + c.name, "scene " + name);
        }
        case Kind::ExpectSetting: {
            // An unknown key fails the expect with its own message and does not break the script.
            if (!settings::find(c.name)) return expect(false, "setting " + c.name, "no such setting");
            const std::string value = settings::getAsText(c.name);
            // Values are compared as text, so "1" and "1.0" differ.
            return expect(value == c.value, "setting " + c.name + " = " + c.value, value);
        }
        case Kind::ExpectVisible:
        case Kind::ExpectHidden:
        case Kind::ExpectOpacity:
        case Kind::ExpectImage: {
            eng::Node* n = node(c.from);
            // A node that is not found breaks the script even for "expect hidden": hidden means
            // there but not visible.
            if (!n) return Outcome::Broken;
            if (c.kind == Kind::ExpectOpacity)
                return expect(n->getOpacity() == c.count, c.from.node->text() + " opacity " + std::to_string(c.count),
                              std::to_string(n->getOpacity()));
            if (c.kind == Kind::ExpectImage) {
                const auto* sprite = dynamic_cast<const eng::Sprite*>(n);
                const std::string file = sprite ? sprite->getFile() : "(not a sprite)";
                return expect(file == c.name, c.from.node->text() + " image " + c.name, file);
            }
            const bool want = c.kind == Kind::ExpectVisible;
            return expect(n->isVisible() == want, c.from.node->text() + (want ? " visible" : " hidden"),
                          n->isVisible() ? "visible" : "hidden");
        }
        default:
            break;
    }
    return Outcome::Ok;
}

// Each scan starts at its cursor or at the log's first number, whichever is later: cursor 5 with
// first number 8 starts at 8. The end number is exclusive, so storing it as the cursor skips what
// was just read.
ScriptPlayer::Outcome ScriptPlayer::expectRecorded(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::ExpectSent:
        case Kind::ExpectUnsent: {
            const auto& received = session_.standIn()->received();
            // Only the script's side is put in sorted form. The received text is compared as it
            // stands, so it has to be in that form already.
            const std::string params = c.value.empty() ? "" : sortedJson(c.value);
            bool seen = false;
            std::vector<std::string> names;
            for (size_t i = std::max(sentCursor_, received.firstNumber()); i < received.endNumber(); ++i) {
                const ReceivedMessage& m = received.numbered(i);
                names.push_back(m.name + (m.paramsJson.empty() ? "" : " " + m.paramsJson));
                // For "expect unsent" the name alone decides, whatever the parameters.
                if (m.name == c.name && (c.kind == Kind::ExpectUnsent || c.value.empty() || m.paramsJson == params))
                    seen = true;
            }
            // Returns before the cursor moves, so a later "expect sent" can still find these
            // messages.
            if (c.kind == Kind::ExpectUnsent) return expect(!seen, c.name + " not sent", joined(names));
            // Moves past all messages, not just the match, and also on failure. If A and B have
            // both arrived, "expect sent A" uses up B as well, and a following "expect sent B"
            // needs a new one.
            sentCursor_ = received.endNumber();
            return expect(seen, "sent " + c.name + (params.empty() ? "" : " " + params), joined(names));
        }
        case Kind::ExpectSound: {
            const auto& sounds = session_.sounds();
            std::vector<std::string> files;
            bool seen = false;
            for (size_t i = std::max(soundCursor_, sounds.firstNumber()); i < sounds.endNumber(); ++i) {
                // Other kinds of audio event are passed over and do not appear in the failure
                // message either.
                const bool started = sounds.numbered(i).kind == eng::AudioEvent::Kind::Effect ||
                                     sounds.numbered(i).kind == eng::AudioEvent::Kind::Music;
                if (!started) continue;
                files.push_back(sounds.numbered(i).file);
                seen |= sounds.numbered(i).file == c.name;
            }
            soundCursor_ = sounds.endNumber();
            return expect(seen, "sound " + c.name, joined(files));
        }
        case Kind::ExpectUrl: {
            const auto& urls = session_.urls();
            std::vector<std::string> opened;
            for (size_t i = std::max(urlCursor_, urls.firstNumber()); i < urls.endNumber(); ++i) opened.push_back(urls.numbered(i));
            // As with sounds, one expect uses up everything opened so far, whether it matches or
            // not.
            urlCursor_ = urls.endNumber();
            bool seen = false;
            for (const std::string& u : opened) seen |= u == c.name;
            return expect(seen, "url " + c.name, joined(opened));
        }
        default:
            break;
    }
    return Outcome::Ok;
}

}  // namespace host
