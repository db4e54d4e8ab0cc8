/*
 * Turns live finger, key and app events into script lines that replay with the same timing.
 * Commands go through emit, which compares the event's game time with replayTime_ and writes a
 * wait when the replay would be early. A press is held back until a lift, a longer move or another
 * event settles whether it is a tap. Its target comes from scriptPointAt, which tests a name with
 * the player's own lookup before using it. Lines gather in memory until text or save is called.
 */
#include "host/script/SessionRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "host/script/NodeFinder.h"

namespace host {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// A node larger than this share of the screen (a background, a full-screen layer) is no
// stand-in for the point: its centre may lie far from where the finger was.
constexpr float kMaxNodeShare = 0.25f;
// 640 * 960 is 614400, so the limit is 153600: a 400 x 400 node (160000) is passed over.
constexpr float kDesignArea = 640.0f * 960.0f;

double now() { return eng::Director::getInstance()->getTotalTime(); }

std::string coordinates(eng::Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", p.x, p.y);
    return text;
}

// During a transition the running scene is the transition itself, so the incoming scene is taken.
// Null when no scene runs.
eng::Node* runningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) scene = t->getInScene();
    return scene;
}

/// Visible nodes in drawing order (global z, then tree order), as the director draws them.
void collectDrawn(eng::Node* n, std::vector<eng::Node*>& out) {
    // A hidden node takes its whole subtree with it.
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Children with negative z are drawn behind their parent. The loop stops at the first other
    // child, so it relies on children being sorted by local z.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawn(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) collectDrawn(kids[i], out);
}

// Walks from the last drawn to the first, so the front-most match wins. Unnamed nodes, scenes and
// large nodes do not block what lies behind them.
eng::Node* frontNamedAt(const std::vector<eng::Node*>& drawn, eng::Vec2 p) {
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        eng::Node* n = *it;
        if (n->getName().empty() || dynamic_cast<eng::Scene*>(n)) continue;
        const eng::Rect box = worldBox(n);
        if (box.size.width * box.size.height > kMaxNodeShare * kDesignArea) continue;
        if (box.containsPoint(p)) return n;
    }
    return nullptr;
}

/// "name", or the shortest "ancestor/.../name" that the script's lookup resolves to `n`.
std::string pathNaming(eng::Node* n) {
    std::string path = n->getName();
    for (eng::Node* above = n->getParent();; above = above->getParent()) {
        std::string why;
        // Tried before the climb can give up, so the longest path gets its chance too. If "ok"
        // finds another node, "panel/ok" is next; an unnamed parent or the scene ends the search.
        if (findScriptNode(NodeRef{path, std::nullopt}, why) == n) return path;
        if (!above || above->getName().empty() || dynamic_cast<eng::Scene*>(above)) return "";
        path = above->getName() + "/" + path;
    }
}

}  // namespace

std::string scriptPointAt(eng::Vec2 design) {
    eng::Node* scene = runningScene();
    if (!scene) return coordinates(design);
    std::vector<eng::Node*> drawn;
    collectDrawn(scene, drawn);
    // Must be stable: nodes of equal global z have to keep their tree order.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    eng::Node* hit = frontNamedAt(drawn, design);
    // The replay taps the node's centre: it must be the same node there.
    if (!hit || frontNamedAt(drawn, worldCentre(hit)) != hit) return coordinates(design);
    const std::string path = pathNaming(hit);
    return path.empty() ? coordinates(design) : "@" + path;
}

// With the replay at 1.0 s and an event at 1.5 s, the gap is 30 frames and "wait 0.500" goes
// first. A replay that is already late gets no wait, and later gaps make up for it.
void SessionRecorder::emit(double t, const std::string& command, long frames) {
    const long gap = std::lround((t - replayTime_) / kFrameSeconds);
    if (gap > 0) {
        char wait[48];
        // Three decimals are enough for the player to round back to the same count: one frame is
        // written 0.017, and 0.017 * 60 = 1.02 gives 1.
        std::snprintf(wait, sizeof wait, "wait %.3f", static_cast<double>(gap) * kFrameSeconds);
        lines_.emplace_back(wait);
        replayTime_ += static_cast<double>(gap) * kFrameSeconds;
    }
    lines_.push_back(command);
    replayTime_ += static_cast<double>(frames) * kFrameSeconds;
}

void SessionRecorder::flushDown() {
    if (!fingerDown_ || downWritten_) return;
    // Uses the time of the press, not the present, so the wait before it comes out right.
    emit(downTime_, "down " + downRef_, 1);
    downWritten_ = true;
}

void SessionRecorder::down(eng::Vec2 design) {
    // A second press first lifts the open one, so downs and ups stay paired.
    if (fingerDown_) up(design);
    fingerDown_ = true;
    downWritten_ = false;
    downTime_ = now();
    downAt_ = design;
    // Looked up at once, before the game can react to the press and move or remove the node.
    downRef_ = scriptPointAt(design);
}

void SessionRecorder::move(eng::Vec2 design) {
    if (!fingerDown_) return;
    // Small moves are dropped while the press may still be a tap; once the down is written, they
    // all count.
    if (!downWritten_ && design.distance(downAt_) < kTapSlop) return;
    flushDown();
    // One move a frame: the replay steps a frame per move.
    const unsigned long frame = eng::Director::getInstance()->getTotalFrames();
    // Only a last line that is itself a move may be replaced, or another command would be lost.
    if (frame == lastMoveFrame_ && !lines_.empty() && lines_.back().rfind("move ", 0) == 0) {
        lines_.back() = "move " + coordinates(design);
        return;
    }
    lastMoveFrame_ = frame;
    emit(now(), "move " + coordinates(design), 1);
}

void SessionRecorder::up(eng::Vec2 design) {
    if (!fingerDown_) return;
    if (!downWritten_ && now() - downTime_ <= kTapSeconds) {
        // Two frames, as the player spends one on the down and one on the up.
        emit(downTime_, "tap " + downRef_, 2);
    } else {
        flushDown();
        emit(now(), "up " + coordinates(design), 1);
    }
    fingerDown_ = false;
}

void SessionRecorder::back() {
    // Writes a held press first to keep the order; that press can then no longer become a tap.
    flushDown();
    emit(now(), "key back", 1);
}

void SessionRecorder::background() {
    flushDown();
    emit(now(), "background", 0);
}

void SessionRecorder::foreground() {
    flushDown();
    emit(now(), "foreground", 0);
}

void SessionRecorder::screenshot() {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot recorded-%02d", ++shots_);
    // A pending press is not flushed, so it can still end as a tap, written after this line.
    emit(now(), name, 1);
}

std::string SessionRecorder::text() const {
    // The window draws its own seed: the replay needs it to draw the same questions and lines.
    std::string s = "# recorded by salon --record; replay: salon --headless --seed " + std::to_string(seed_) +
                    " --script FILE\n";
    for (const std::string& line : lines_) s += line + "\n";
    return s;
}

bool SessionRecorder::save(const std::string& path, std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Written beside the target and then renamed, so a failed write leaves an existing script
    // whole.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text();
        // Also catches a file that could not be opened or a failed write, since the stream keeps
        // its error state.
        if (!out.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        // Reuses ec, so the message has to be built before this.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace host
