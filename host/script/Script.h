#pragma once
// Scripts: one command a line, '#' starts a comment. Points are design coordinates "X Y" or
// a node reference: "@name" (the first node of that name, depth first in drawing order),
// "@a/b/c" (the path from the first node named a), "@name#N" (its first visible child with
// tag N, else its first child with that tag).
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace host {

struct NodeRef {
    std::string path;        ///< "name" or "a/b/c"
    std::optional<int> tag;  ///< from "#N"
    /// "@a/b#3": appended piece by piece, since GCC 12 warns falsely (-Wrestrict) on
    /// prepending to a temporary string in release builds.
    std::string text() const {
        std::string s = "@";
        s += path;
        if (tag) {
            s += '#';
            s += std::to_string(*tag);
        }
        return s;
    }
};

struct ScriptPoint {
    std::optional<NodeRef> node;  ///< set for "@..." points
    eng::Vec2 xy;                 ///< design coordinates otherwise
};

struct ScriptCommand {
    enum class Kind {
        Wait, WaitOverlay, Frames, Tap, Down, Move, Up, Drag, Rub, KeyBack, Background, Foreground, HostBanner, HostSend,
        Screenshot, ExpectScene, ExpectSetting, ExpectVisible, ExpectHidden, ExpectOpacity, ExpectImage, ExpectSent,
        ExpectUnsent, ExpectSound, ExpectUrl,
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;  ///< the line as written
    double seconds = 0;  ///< wait
    long count = 0;      ///< frames, drag steps, rub moves, banner pixels, opacity
    ScriptPoint from, to;  ///< tap/down/move/up/drag points; rub node (from) and area (to)
    std::string name;      ///< scene, setting key, message, screenshot, sound file, url, sent text, image file
    std::string value;     ///< setting value; expect sent's parameters JSON ("" = any)
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

/// Parse script text; false with `error` = "FILE:LINE: what was wrong" on the first bad line.
bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error);

}  // namespace host
