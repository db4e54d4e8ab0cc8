/*
 * Turns the state of the running game into a sorted list of changes per frame. Sound calls arrive
 * during the frame and are queued at once; endOfFrame then adds new host messages and links, the
 * gate and the scene name, and walks the node trees against the states remembered in nodes_. Each
 * change goes through line into pending_, and flush puts the frame number and time in front and
 * writes it. The walk marks each remembered node it meets, and the sweep after it forgets the
 * unmarked ones, so the walk has to be complete before the sweep starts.
 */
#include "host/record/Observation.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "game/frame/SettingsKeys.h"
#include "host/run/GameSession.h"
#include "host/record/Trace.h"

namespace host {

namespace {

// An opacity is written in steps of this size, so a fade shows its pace without a line a frame.
constexpr int kOpacityStep = 8;
// A node that moved no further than this (design units) since its last line has not moved.
constexpr float kMoveThreshold = 1.0f;
// Game time shown to the millisecond: enough to tell frames (1/60 s) apart.
constexpr int kTimeDigits = 3;

// Rounds down to a multiple of 8, so 254 becomes 248 and 7 becomes 0. 255 is not a multiple of 8
// and is kept apart, so that fully opaque never looks like nearly opaque.
int quantisedOpacity(int opacity) { return opacity >= 255 ? 255 : opacity / kOpacityStep * kOpacityStep; }

// Lives as long as the program, so imageOf can return a reference even for nodes that show no
// image or text.
const std::string kNoImage;

/// What a node shows that can change: a sprite's file, a label's text.
const std::string& imageOf(const eng::Node* node, Observation::NodeKind kind) {
    // The casts are unchecked: kind must be what kindOf returned for this same node.
    if (kind == Observation::NodeKind::Sprite) return static_cast<const eng::Sprite*>(node)->getFile();
    if (kind == Observation::NodeKind::Label) return static_cast<const eng::Label*>(node)->getString();
    return kNoImage;
}

Observation::NodeKind kindOf(const eng::Node* node) {
    if (dynamic_cast<const eng::Sprite*>(node)) return Observation::NodeKind::Sprite;
    if (dynamic_cast<const eng::Label*>(node)) return Observation::NodeKind::Label;
    if (dynamic_cast<const eng::ParticleSystem*>(node)) return Observation::NodeKind::Particles;
    return Observation::NodeKind::Plain;
}

json_t* point(float x, float y) {
    // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11. The caller owns the new
    // array.
    return json_pack("[ii]", static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

/// `params` as compact JSON with sorted keys, parsed back so the line nests it.
json_t* sortedParams(const std::string& paramsJson) {
    if (paramsJson.empty()) return nullptr;
    json_error_t error;
    // Any JSON value is accepted, not just an object or array. Text that does not parse gives
    // null, and the caller then leaves the field out.
    return json_loads(paramsJson.c_str(), JSON_DECODE_ANY, &error);
}

}  // namespace

bool Observation::open(const std::string& path, GameSession& session) {
    close();
    // An empty path counts as success but leaves out_ null, which makes the other methods return
    // at once.
    if (path.empty()) return true;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure to make the folder is not reported here; it shows when the file cannot be opened.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    out_ = std::fopen(path.c_str(), "w");
    session_ = &session;
    return out_ != nullptr;
}

void Observation::close() {
    if (!out_) return;
    // Has to run while out_ is still set, because flush does nothing without a file.
    flush();
    std::fclose(out_);
    out_ = nullptr;
    session_ = nullptr;
    nodes_.clear();
    keysInUse_.clear();
    scenes_.clear();
    effects_.clear();
    hostCursor_ = urlCursor_ = 0;
    gate_ = -1;
    musicVolume_ = -1;
    sceneName_.clear();
}

void Observation::line(const std::string& what, const std::string& rest) {
    // Builds the line without its opening brace, which flush supplies along with the frame and
    // time. For a gate it gives "what":"gate","to":"open"}.
    pending_.push_back("\"what\":\"" + what + "\"" + (rest.empty() ? "" : ",") + rest + "}");
}

namespace {

/// The fields of `object` as the text inside its braces (key order kept).
std::string fields(json_t* object) {
    std::string text;
    if (char* dumped = json_dumps(object, JSON_COMPACT | JSON_ENSURE_ASCII | JSON_PRESERVE_ORDER)) {
        // Drops the first and last character, the braces: {"to":"open"} becomes "to":"open". An
        // empty object gives empty text, for which line adds no comma.
        text.assign(dumped + 1, std::strlen(dumped) - 2);
        std::free(dumped);
    }
    // The object is used up here, so callers must not release it or touch it again.
    json_decref(object);
    return text;
}

json_t* keyed(const char* key, json_t* value) {
    json_t* o = json_object();
    // Takes over the caller's reference to value.
    json_object_set_new(o, key, value);
    return o;
}

}  // namespace

void Observation::sound(const eng::AudioEvent& e) {
    if (!out_) return;
    using K = eng::AudioEvent::Kind;
    json_t* o = json_object();
    const char* what = "sound";
    switch (e.kind) {
        case K::Effect:
            // A stop event is named by its id alone, so the file is remembered at the start. An id
            // of 0 is not stored, and a stop whose id is unknown is written with the file "?".
            if (e.effectId) effects_[e.effectId] = e.file;
            json_object_set_new(o, "file", traceText(e.file));
            json_object_set_new(o, "change", json_string(e.ok ? "started" : "missing"));
            if (e.loop) json_object_set_new(o, "loop", json_true());
            break;
        case K::StopEffect: {
            const auto it = effects_.find(e.effectId);
            json_object_set_new(o, "file", traceText(it != effects_.end() ? it->second : "?"));
            json_object_set_new(o, "change", json_string("stopped"));
            break;
        }
        case K::StopAllEffects: json_object_set_new(o, "change", json_string("all stopped")); break;
        case K::PauseAll: json_object_set_new(o, "change", json_string("all paused")); break;
        case K::ResumeAll: json_object_set_new(o, "change", json_string("all resumed")); break;
        case K::Music:
            what = "music";
            json_object_set_new(o, "file", traceText(e.file));
            json_object_set_new(o, "change", json_string(e.ok ? "started" : "missing"));
            if (e.loop) json_object_set_new(o, "loop", json_true());
            break;
        case K::StopMusic: what = "music"; json_object_set_new(o, "change", json_string("stopped")); break;
        case K::PauseMusic: what = "music"; json_object_set_new(o, "change", json_string("paused")); break;
        case K::ResumeMusic: what = "music"; json_object_set_new(o, "change", json_string("resumed")); break;
        case K::Volume:
            // Setting the volume it already has changes nothing a player hears.
            if (e.volume == musicVolume_) {
                // Normally fields releases the object; a return before that call has to do it.
                json_decref(o);
                return;
            }
            musicVolume_ = e.volume;
            what = "music";
            json_object_set_new(o, "change", json_string("volume"));
            // Written in hundredths, so 0.333 appears as 0.33, while the comparison above uses the
            // exact value.
            json_object_set_new(o, "to", json_real(std::round(e.volume * 100) / 100));
            break;
        case K::Preload:
        case K::Unload:  // heard by nobody
            json_decref(o);
            return;
    }
    line(what, fields(o));
}

void Observation::endOfFrame() {
    if (!out_) return;
    // Messages to the host and links, as the host stand-in and the session recorded them.
    if (HostStandIn* standIn = session_->standIn()) {
        const auto& received = standIn->received();
        // The record drops its oldest entries when full. With the cursor at 10 and the oldest kept
        // entry numbered 30, reading starts at 30, since numbered() is valid only from
        // firstNumber() on.
        for (size_t n = std::max(hostCursor_, received.firstNumber()); n < received.endNumber(); ++n) {
            const ReceivedMessage& m = received.numbered(n);
            json_t* o = keyed("name", traceText(m.name));
            if (json_t* params = sortedParams(m.paramsJson)) json_object_set_new(o, "params", params);
            line("host", fields(o));
        }
        hostCursor_ = received.endNumber();
    }
    const auto& urls = session_->urls();
    for (size_t n = std::max(urlCursor_, urls.firstNumber()); n < urls.endNumber(); ++n)
        line("link", fields(keyed("url", traceText(urls.numbered(n)))));
    urlCursor_ = urls.endNumber();

    const int gate = settings::get(settings::touchState) ? 1 : 0;
    // gate_ starts at -1, which equals neither state, so the first observed frame writes the gate
    // as it stands.
    if (gate != gate_) line("gate", fields(keyed("to", json_string(gate ? "open" : "closed"))));
    gate_ = gate;

    const std::string sceneName = GameSession::runningSceneName();
    if (sceneName != sceneName_) line("scene", fields(keyed("name", json_string(sceneName.c_str()))));
    sceneName_ = sceneName;

    // The scenes on screen: both sides of a transition.
    std::vector<eng::Scene*> scenes;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(running)) {
        if (t->getOutScene()) scenes.push_back(t->getOutScene());
        if (t->getInScene()) scenes.push_back(t->getInScene());
    } else if (running) {
        scenes.push_back(running);
    }
    std::unordered_set<const eng::Scene*> walked;
    for (eng::Scene* s : scenes) {
        // A scene is new if the frame before did not walk it. An incoming scene is therefore new
        // only on the first frame of its transition; when the transition ends it is already known
        // and its changes go on without a break.
        walkScene(s, scenes_.count(s) == 0);
        walked.insert(s);
    }
    // Nodes not met: removed from a scene still on screen (a line), or gone with their scene.
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        NodeState& state = it->second;
        // Clearing the mark here readies the entry for the next frame's walk.
        if (state.seen) {
            state.seen = false;
            ++it;
            continue;
        }
        // An unvisited node may already be destroyed, so only the stored state is read, and the
        // node and scene pointers are compared but never followed. Nodes that left together with
        // their scene are forgotten without a line.
        if (walked.count(state.scene) && !state.name.empty())
            line("node", fields(json_pack("{s:s,s:s}", "node", state.key.c_str(), "change", "removed")));
        // Frees the path, so a later node with the same path can take it without a number.
        keysInUse_.erase(state.key);
        it = nodes_.erase(it);
    }
    // Replaced only now, because the walk above still needed the scenes of the frame before.
    scenes_ = std::move(walked);
    flush();
}

void Observation::walkScene(eng::Scene* scene, bool sceneIsNew) {
    visit(scene, "", sceneIsNew);
}

void Observation::visit(eng::Node* node, const std::string& parentKey, bool sceneIsNew) {
    const std::string& name = node->getName();
    // A node that is not tracked passes its parent's key on. A node "x" inside an unnamed node
    // under "S/bg" therefore gets the key "S/bg/x".
    const std::string* key = &parentKey;
    // Unnamed nodes are followed only when they are particle systems (a burst has no name).
    auto it = nodes_.find(node);
    // Another node where a removed one lived: a new node.
    if (it != nodes_.end() && (it->second.name != name || it->second.parent != node->getParent())) {
        keysInUse_.erase(it->second.key);
        nodes_.erase(it);
        it = nodes_.end();
    }
    if (it != nodes_.end() || !name.empty() || dynamic_cast<eng::ParticleSystem*>(node)) {
        const int opacity = quantisedOpacity(node->getOpacity());
        const eng::Vec2 p = node->getPosition();
        if (it == nodes_.end()) {
            NodeState state;
            // An unnamed particle system takes its parent's key as its base. That key is already
            // in use, so a burst under "S/bg" becomes "S/bg#2".
            const std::string base = parentKey.empty() ? name
                                     : (name.empty() ? parentKey : parentKey + "/" + name);
            state.key = base;
            // Takes the first free number from 2 up: with "S/a" and "S/a#2" in use, the next node
            // gets "S/a#3".
            for (int n = 2; keysInUse_.count(state.key); ++n) state.key = base + "#" + std::to_string(n);
            keysInUse_.emplace(state.key, 1);
            state.name = name;
            state.parent = node->getParent();
            state.scene = node->getScene();
            state.visible = node->isVisible();
            state.opacity = opacity;
            state.x = p.x;
            state.y = p.y;
            state.kind = kindOf(node);
            state.image = imageOf(node, state.kind);
            // Particles already going when their scene comes in are part of how it stands.
            if (state.kind == NodeKind::Particles && sceneIsNew)
                state.particleStarts = static_cast<eng::ParticleSystem*>(node)->getStartCount();
            if (!sceneIsNew && !name.empty()) {
                json_t* o = json_pack("{s:s,s:s,s:b,s:i,s:o}", "node", state.key.c_str(), "change", "added",
                                      "visible", state.visible, "opacity", opacity, "at", point(p.x, p.y));
                if (!state.image.empty()) json_object_set_new(o, "image", traceText(state.image));
                line("node", fields(o));
            }
            it = nodes_.emplace(node, std::move(state)).first;
        } else if (!name.empty()) {
            NodeState& s = it->second;
            const auto change = [&](const char* what, json_t* from, json_t* to) {
                // The "o" format takes over both references, so the callers pass fresh values and
                // release nothing.
                line("node", fields(json_pack("{s:s,s:s,s:o,s:o}", "node", s.key.c_str(), "change", what, "from", from,
                                              "to", to)));
            };
            if (node->isVisible() != s.visible) {
                change("visible", json_boolean(s.visible), json_boolean(node->isVisible()));
                s.visible = node->isVisible();
            }
            if (opacity != s.opacity) {
                change("opacity", json_integer(s.opacity), json_integer(opacity));
                s.opacity = opacity;
            }
            // Compared with the position last written, not that of the last frame, so slow drift
            // adds up: at 0.4 units a frame the third frame reaches 1.2 and writes a line. Each
            // axis is judged alone.
            if (std::fabs(p.x - s.x) > kMoveThreshold || std::fabs(p.y - s.y) > kMoveThreshold) {
                change("position", point(s.x, s.y), point(p.x, p.y));
                s.x = p.x;
                s.y = p.y;
            }
            const std::string& image = imageOf(node, s.kind);
            if (image != s.image) {
                change("image", traceText(s.image), traceText(image));
                s.image = image;
            }
        }
        NodeState& s = it->second;
        s.seen = true;
        auto* particles = s.kind == NodeKind::Particles ? static_cast<eng::ParticleSystem*>(node) : nullptr;
        // Comparing counts also catches a restart between two frames that an active flag alone
        // would hide. Several starts within one frame give one line, and a system no longer active
        // gives none, but the count is brought up to date either way.
        if (particles && particles->getStartCount() != s.particleStarts) {
            if (particles->isActive()) {
                // The node's own position is relative to its parent, so the line gives the place
                // in world coordinates.
                const eng::Vec2 at = node->convertToWorldSpaceAR({0, 0});
                json_t* o = json_pack("{s:s,s:o}", "file", particles->getFile().c_str(), "at", point(at.x, at.y));
                if (!name.empty()) json_object_set_new(o, "node", json_string(s.key.c_str()));
                line("particles", fields(o));
            }
            s.particleStarts = particles->getStartCount();
        }
        // Points into nodes_. Visiting the children may insert entries, but an unordered_map does
        // not move its elements when it grows, so the pointer stays valid.
        key = &s.key;
    }
    for (eng::Node* child : node->getChildren()) visit(child, *key, sceneIsNew);
}

void Observation::flush() {
    if (!out_ || pending_.empty()) return;
    // Everything since the frame before is written with this frame: what happened between two
    // frames (a touch, a sound it started) is first seen in this one.
    eng::Director* d = eng::Director::getInstance();
    char head[64];
    // Frame 90 at 1.5 seconds gives {"frame":90,"t":1.500, and the queued text supplies the rest
    // up to the closing brace.
    std::snprintf(head, sizeof head, "{\"frame\":%lu,\"t\":%.*f,", static_cast<unsigned long>(d->getTotalFrames()),
                  kTimeDigits, d->getTotalTime());
    // The sweep goes through a map hashed by address, so "removed" lines are queued in an order
    // that can differ from run to run. Sorting takes that out, and it also means that line order
    // within a frame says nothing about which change came first.
    std::sort(pending_.begin(), pending_.end());
    for (const std::string& text : pending_) {
        std::fputs(head, out_);
        std::fputs(text.c_str(), out_);
        std::fputc('\n', out_);
    }
    pending_.clear();
    // A frame's lines are in the file when the frame ends: a test or a viewer can follow it.
    std::fflush(out_);
}

}  // namespace host
