#pragma once
// The observation: what a player can see or hear, frame by frame, as JSON lines (golden tests).
//
// At the end of every frame it walks the scenes on screen and writes one line for each change
// since the frame before: a named node whose visibility, opacity (in steps of 8), position
// (beyond 1 unit), image or text changed, a named node added or removed while its scene runs;
// sounds started and stopped, particle systems started, messages the game sent to the host,
// links opened, the touch gate opening or closing, the scene on screen. A scene that comes in
// is taken as it stands (one "scene" line); only what changes after that is written.
//
// Lines within a frame are sorted, nodes are named by their path of names from the scene
// ("GamePlaySceneHairSpa/bg/jhag", "#2" for the second of the same path), and no line holds a
// machine's path or a pointer: the same script and seed give the same file on every machine.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace host {

class GameSession;

class Observation {
public:
    /// Write to `path` (its folder is made); an empty path observes nothing.
    bool open(const std::string& path, GameSession& session);
    /// Write what the last frame left unwritten and close the file.
    void close();
    bool enabled() const { return out_ != nullptr; }
    ~Observation() { close(); }

    /// A sound call of the game (called as it happens; written with the frame).
    void sound(const eng::AudioEvent& event);
    /// The end of a frame: compare the scenes with the frame before and write the changes.
    void endOfFrame();

    enum class NodeKind { Plain, Sprite, Label, Particles };
    /// What is remembered of a named node between frames.
    struct NodeState {
        NodeKind kind = NodeKind::Plain;
        std::string key;  ///< its path of names from the scene
        std::string name;
        const eng::Node* parent = nullptr;
        const eng::Scene* scene = nullptr;
        bool visible = true;
        int opacity = 255;  ///< in steps of 8 (255 stays 255)
        float x = 0, y = 0;
        std::string image;  ///< a sprite's file, a label's text
        unsigned particleStarts = 0;
        bool seen = false;  ///< visited in the current walk
    };

private:
    void walkScene(eng::Scene* scene, bool sceneIsNew);
    void visit(eng::Node* node, const std::string& parentKey, bool sceneIsNew);
    void line(const std::string& what, const std::string& rest);
    void flush();

    FILE* out_ = nullptr;
    GameSession* session_ = nullptr;
    std::vector<std::string> pending_;  // this frame's lines without frame and time, written sorted
    std::unordered_map<const eng::Node*, NodeState> nodes_;
    std::unordered_map<std::string, int> keysInUse_;  // path -> live nodes that took it
    std::unordered_set<const eng::Scene*> scenes_;    // scenes walked in the frame before
    std::unordered_map<unsigned, std::string> effects_;  // effect id -> file, to name a stop
    size_t hostCursor_ = 0, urlCursor_ = 0;
    int gate_ = -1;  // -1 before the first frame
    float musicVolume_ = -1;  // none set yet
    std::string sceneName_;
};

}  // namespace host
