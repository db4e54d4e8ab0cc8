/*
 * Turns a scene file, JSON text describing nodes and a timeline, into live nodes and a Timeline. A
 * request finds the file, gets its parsed form from the scene-file cache and walks it with a
 * Reader, which builds the tree first and then checks the tracks against it. An included file gets
 * a nested Reader sharing the lists of open files and of what the read relied on. The first error
 * ends the walk, and finish() then gives an empty node and timeline. A timeline read without error
 * is kept with its parsed file, so a later request for it alone can skip building the tree.
 */
#include "engine/anim/SceneReader.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/anim/SceneFileCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileLookups.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// Compared for equality, so both older and newer numbers are refused. The messages in
// readDocument() spell the number out and have to change with it.
constexpr int kFormatVersion = 1;
/// Numbers beyond this magnitude are refused: no layout needs them and floats lose them.
constexpr double kMaxMagnitude = 1e7;
/// The longest timeline, in frames (over four hours at 60 frames a second).
constexpr int kMaxFrames = 1000000;

// Keys accepted on a node of whatever type: readNode() reads "type" and "children", applyCommon()
// the rest. A new common field has to be added here too, or files using it draw an "unknown key
// ignored" warning even though it is read.
const std::initializer_list<const char*> kCommonKeys = {
    "type", "name", "tag", "position", "anchor", "size", "scale", "rotation", "opacity",
    "cascadeOpacity", "color", "visible", "z", "globalZ", "children"};

// json_loadb() returns a reference the caller owns. The values taken out of it with
// json_object_get() and json_array_get() are borrowed, so they hold only while the document does.
struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

/// Where a value sits in the file, as a chain of keys and indices on the stack; it becomes text
/// ("root.children[2].image") only when something is reported, so reading allocates nothing for it.
class Place {
public:
    // The top of the file: with no parent its text is empty, and fail() then leaves the place out
    // of the message.
    Place() = default;
    // Neither the parent nor the key is copied. A Place may only be used while its parent and the
    // key's characters live, which holds when it is passed down the call stack, but not if it were
    // stored or returned.
    Place(const Place& parent, const char* key) : parent_(&parent), key_(key) {}
    Place(const Place& parent, size_t index) : parent_(&parent), index_(index) {}
    std::string str() const {
        std::string head = parent_ ? parent_->str() : std::string();
        if (!parent_) return head;
        // A null key marks an array element. The element's index is appended without a dot,
        // whereas a key below the top gets one: "root", then "root.children", then
        // "root.children[2]".
        if (!key_) return head + "[" + std::to_string(index_) + "]";
        return head.empty() ? key_ : head + "." + key_;
    }

private:
    const Place* parent_ = nullptr;
    const char* key_ = nullptr;
    size_t index_ = 0;
};

bool contains(std::initializer_list<const char*> keys, const char* key) {
    return std::any_of(keys.begin(), keys.end(), [key](const char* k) { return std::strcmp(k, key) == 0; });
}


// Declared ahead of its definition because Reader::readInclude() calls it for the files it
// includes.
void keepTimeline(ParsedSceneFile& file, const std::shared_ptr<TimelineData>& timeline, const SceneReadDeps& deps,
                  size_t named, size_t included);

// ---- Reader ---------------------------------------------------------------------------------
/// One file being read. Keeps the first error; every step returns false (or null) after it.
class Reader {
public:
    /// `depth`: how many includes lead from the outermost file to this one; `deps` gathers
    /// what the read relies on besides the bytes of the file itself.
    Reader(std::string name, std::vector<std::string>& includes, SceneReadDeps& deps, int depth = 0)
        : name_(std::move(name)), includes_(includes), deps_(deps), depth_(depth) {}

    /// Read scene-file text (parsed here, not kept).
    bool read(const char* data, size_t size);
    /// Read a file through its kept parsed form (`file.bytes` are what the file holds now).
    bool read(const ParsedSceneFile& file);

    // Set once the whole tree is built and before the timeline is read, because readTrack() looks
    // its nodes up here.
    RefPtr<Node> root;
    // Filled in place while reading, so after a failure it may hold some of the animations and
    // tracks. It is to be used only when `error` is empty.
    std::shared_ptr<TimelineData> timeline = std::make_shared<TimelineData>();
    // Empty means the read succeeded so far; finish() decides by this alone, so a step that gives
    // up has to set it, normally through fail().
    std::string error;

private:
    bool fail(const std::string& place, const std::string& what);
    bool fail(const Place& place, const std::string& what) { return fail(place.str(), what); }
    Node* failNode(const Place& place, const std::string& what) {
        fail(place, what);
        return nullptr;
    }
    // `a` and `b` are two lists of accepted keys, so that a node type can join its own keys to the
    // common ones. An unknown key is a warning and does not stop the read.
    void warnUnknown(json_t* obj, const Place& place, std::initializer_list<const char*> a,
                     std::initializer_list<const char*> b = {});

    // Typed fields: absent leaves `out` alone and succeeds; a wrong type fails naming the place.
    bool number(json_t* obj, const char* key, const Place& place, float& out);
    // `lo` and `hi` are both allowed values.
    bool integer(json_t* obj, const char* key, const Place& place, int& out, long long lo, long long hi);
    bool boolean(json_t* obj, const char* key, const Place& place, bool& out);
    bool string(json_t* obj, const char* key, const Place& place, std::string& out);
    // `present` tells an absent key from one that was given, since both succeed; `out` is left as
    // it was when the key is absent.
    bool vec2(json_t* obj, const char* key, const Place& place, Vec2& out, bool& present);
    bool color(json_t* obj, const char* key, const Place& place, Color4B& out, bool& present, bool alpha);
    bool numberValue(json_t* v, const Place& place, double& out);
    bool vec2Value(json_t* v, const Place& place, Vec2& out);
    bool scaleValue(json_t* v, const Place& place, Vec2& out);
    /// Fails unless `file` is found; its full path goes to `full` when given.
    bool requireFile(const std::string& file, const Place& place, const char* what, std::string* full = nullptr);
    bool readDocument(json_t* top);

    // Returns null after an error. `depth` counts the levels within one file: the root of an
    // included file starts again at 0.
    Node* readNode(json_t* j, const Place& place, int depth);
    /// The node of kind `type`, made by its row of the node kinds' table.
    Node* createTyped(json_t* j, const std::string& type, const Place& place);
    Node* createPlainNode(json_t* j, const Place& place);
    Node* createSprite(json_t* j, const Place& place);
    Node* createButton(json_t* j, const Place& place);
    Node* createProgress(json_t* j, const Place& place);
    Node* createText(json_t* j, const Place& place);
    Node* createParticles(json_t* j, const Place& place);
    Node* readInclude(json_t* j, const Place& place);
    bool applyCommon(json_t* j, const Place& place, Node* node, int& z);
    bool readTimeline(json_t* j, const Place& place);
    bool readTrack(json_t* j, const Place& place, Track& track);
    bool readKey(json_t* j, const Place& place, TrackProperty property, Keyframe& key);

    std::string name_;
    std::vector<std::string>& includes_;  // full paths of the files being read, outermost first
    // Shared with the readers of included files, which append to the same lists. What one file
    // added is therefore the tail from the sizes noted before it was read.
    SceneReadDeps& deps_;
    int depth_ = 0;
};

// Returns false so that callers can report and leave in one statement. Later errors are dropped,
// which keeps the message at the first cause while the callers unwind.
bool Reader::fail(const std::string& place, const std::string& what) {
    if (error.empty()) error = name_ + ": " + (place.empty() ? "" : place + ": ") + what;
    return false;
}

void Reader::warnUnknown(json_t* obj, const Place& place, std::initializer_list<const char*> a,
                         std::initializer_list<const char*> b) {
    const char* key;
    json_t* value;
    json_object_foreach(obj, key, value) {
        (void)value;
        if (!contains(a, key) && !contains(b, key))
            log(LogLevel::Warning, "%s: %s: unknown key ignored", name_.c_str(), Place(place, key).str().c_str());
    }
}

bool Reader::numberValue(json_t* v, const Place& place, double& out) {
    if (!json_is_number(v)) return failNode(place, "expected a number");
    const double d = json_number_value(v);
    // Checked before the value is narrowed to float or rounded to an integer by the callers, so
    // those conversions stay within range. `out` is untouched on failure.
    if (!std::isfinite(d) || std::abs(d) > kMaxMagnitude) return fail(place, "number out of range");
    out = d;
    return true;
}

bool Reader::number(json_t* obj, const char* key, const Place& place, float& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return true;
    double d = 0;
    if (!numberValue(v, Place(place, key), d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Reader::integer(json_t* obj, const char* key, const Place& place, int& out, long long lo, long long hi) {
    json_t* v = json_object_get(obj, key);
    if (!v) return true;
    const Place where(place, key);
    long long n = 0;
    // A real with no fraction counts as whole: 3.0 and 1e1 give 3 and 10, while 3.5 is refused.
    // The magnitude is tested before the cast, as converting a real too large for long long is
    // undefined.
    if (json_is_integer(v)) {
        n = json_integer_value(v);
    } else if (json_is_real(v) && std::floor(json_real_value(v)) == json_real_value(v) &&
               std::abs(json_real_value(v)) <= kMaxMagnitude) {
        n = static_cast<long long>(json_real_value(v));
    } else {
        return fail(where, "expected a whole number");
    }
    // Callers pass bounds that fit an int, which is what makes the narrowing cast below keep the
    // value.
    if (n < lo || n > hi) return fail(where, formatString("%lld is outside %lld..%lld", n, lo, hi));
    out = static_cast<int>(n);
    return true;
}

bool Reader::boolean(json_t* obj, const char* key, const Place& place, bool& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return true;
    if (!json_is_boolean(v)) return fail(Place(place, key), "expected true or false");
    out = json_is_true(v);
    return true;
}

bool Reader::string(json_t* obj, const char* key, const Place& place, std::string& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return true;
    if (!json_is_string(v)) return fail(Place(place, key), "expected a string");
    out.assign(json_string_value(v), json_string_length(v));
    return true;
}

bool Reader::vec2Value(json_t* v, const Place& place, Vec2& out) {
    if (!json_is_array(v) || json_array_size(v) != 2) return fail(place, "expected [x, y]");
    double x = 0, y = 0;
    // The index is written as size_t{0} because a plain 0 would also convert to a null `const
    // char*`, leaving the choice between the two Place constructors ambiguous.
    if (!numberValue(json_array_get(v, 0), Place(place, size_t{0}), x)) return false;
    if (!numberValue(json_array_get(v, 1), Place(place, size_t{1}), y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool Reader::scaleValue(json_t* v, const Place& place, Vec2& out) {
    // One number scales both axes alike: 2 gives {2, 2}, the same as [2, 2].
    if (json_is_number(v)) {
        double s = 0;
        if (!numberValue(v, place, s)) return false;
        out = {static_cast<float>(s), static_cast<float>(s)};
        return true;
    }
    if (!json_is_array(v)) return fail(place, "expected a number or [sx, sy]");
    return vec2Value(v, place, out);
}

bool Reader::vec2(json_t* obj, const char* key, const Place& place, Vec2& out, bool& present) {
    json_t* v = json_object_get(obj, key);
    present = v != nullptr;
    return !v || vec2Value(v, Place(place, key), out);
}

bool Reader::color(json_t* obj, const char* key, const Place& place, Color4B& out, bool& present, bool alpha) {
    json_t* v = json_object_get(obj, key);
    present = v != nullptr;
    if (!v) return true;
    const Place where(place, key);
    // Anything but an array counts as 0 channels, so a wrong type and a wrong length end in the
    // same error.
    const size_t n = json_is_array(v) ? json_array_size(v) : 0;
    if (n != 3 && !(alpha && n == 4)) return fail(where, alpha ? "expected [r, g, b] or [r, g, b, a]" : "expected [r, g, b]");
    // Alpha starts at 255, so [10, 20, 30] is opaque.
    uint8_t channels[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < n; ++i) {
        double c = 0;
        if (!numberValue(json_array_get(v, i), Place(where, i), c)) return false;
        // Channels are rounded and then held to 0..255 rather than refused: 127.6 gives 128, 300
        // gives 255 and -5 gives 0.
        channels[i] = static_cast<uint8_t>(std::clamp(std::lround(c), 0L, 255L));
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Also catches a required key that is missing: the caller's string is then still empty, and the
// error asks for a file name. `what` is more than wording, as the value "image" selects the
// texture cache step below.
bool Reader::requireFile(const std::string& file, const Place& place, const char* what, std::string* full) {
    if (file.empty()) return fail(place, formatString("expected the name of %s file", what));
    std::string found = FileUtils::getInstance()->fullPathForFilename(file);
    // Recorded with the path found now, so that stillHolds() can later tell whether the same name
    // leads to another file, for instance because one was added in an earlier search folder.
    deps_.named.push_back({file, found});
    if (found.empty()) return fail(place, formatString("%s \"%s\" not found", what, file.c_str()));
    // The image is loaded next: the texture cache need not search the paths for it again.
    if (std::strcmp(what, "image") == 0) Director::getInstance()->getTextureCache()->rememberPath(file, found);
    // Moved out last, since the path is still needed by the steps above.
    if (full) *full = std::move(found);
    return true;
}

// ---- file -----------------------------------------------------------------------------------
bool Reader::read(const char* data, size_t size) {
    // The parser's own words for no bytes at all are "wrong arguments" at line -1.
    if (size == 0) return fail("", "empty file");
    // Duplicate keys are a parse error here; by default the parser would quietly let the last one
    // win.
    json_error_t jerr;
    JsonPtr doc(json_loadb(data, size, JSON_REJECT_DUPLICATES, &jerr));
    if (!doc) return fail(formatString("line %d, column %d", jerr.line, jerr.column), jerr.text);
    return readDocument(doc.get());
}

bool Reader::read(const ParsedSceneFile& file) {
    if (file.bytes->empty()) return fail("", "empty file");
    // A file that does not parse still has a parsed form, with a null document and the parser's
    // error, so its error can be reported again without parsing.
    if (!file.doc) return fail(formatString("line %d, column %d", file.error.line, file.error.column), file.error.text);
    return readDocument(file.doc);
}

bool Reader::readDocument(json_t* top) {
    if (!json_is_object(top)) return fail("", "expected a JSON object at the top");
    // Unknown keys are only warned about, while a missing or different version below is an error.
    warnUnknown(top, Place(), {"version", "root", "timeline"});

    json_t* version = json_object_get(top, "version");
    if (!version) return fail("version", "missing (this reader reads version 1)");
    if (!json_is_integer(version) || json_integer_value(version) != kFormatVersion)
        return fail("version", "unsupported version (this reader reads version 1)");

    json_t* rootJson = json_object_get(top, "root");
    if (!rootJson) return fail("root", "missing");
    const Place here;
    // `here` is a named variable because the places made from it point back to it; the temporaries
    // built in each call last until that call returns.
    Node* node = readNode(rootJson, Place(here, "root"), 0);
    if (!node) return false;
    root = node;

    // The timeline is optional; without one, the empty data made with the reader is the result. It
    // has to come after the root is set, as its tracks name nodes in the tree.
    json_t* timelineJson = json_object_get(top, "timeline");
    if (timelineJson && !readTimeline(timelineJson, Place(here, "timeline"))) return false;
    return true;
}

// ---- nodes ----------------------------------------------------------------------------------
Node* Reader::readNode(json_t* j, const Place& place, int depth) {
    if (!json_is_object(j)) return failNode(place, "expected a node object");
    // Bounds the recursion. The root is at depth 0, so with a limit of 3, for example, the root,
    // its children and their children would be read, and a node one level further down refused.
    if (depth >= kMaxSceneNodeDepth)
        return failNode(place, formatString("nodes nest deeper than %d", kMaxSceneNodeDepth));

    // A node without a "type" is a plain node.
    std::string type = "node";
    if (!string(j, "type", place, type)) return nullptr;
    Node* node = type == "file" ? readInclude(j, place) : createTyped(j, type, place);
    if (!node) return nullptr;

    // Starts from the node's own order, so an included root keeps the z set in its file unless the
    // including node writes one.
    int z = node->getLocalZOrder();
    if (!applyCommon(j, place, node, z)) return nullptr;
    node->setLocalZOrder(z);

    json_t* children = json_object_get(j, "children");
    if (!children) return node;
    const Place where(place, "children");
    if (!json_is_array(children)) return failNode(where, "expected an array of nodes");
    for (size_t i = 0; i < json_array_size(children); ++i) {
        // The child comes back complete, with its own children attached and its z set, which is
        // why the z for addChild() can be read from it.
        Node* child = readNode(json_array_get(children, i), Place(where, i), depth + 1);
        if (!child) return nullptr;
        node->addChild(child, child->getLocalZOrder());
    }
    return node;
}

Node* Reader::createPlainNode(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys);
    return Node::create();
}

Node* Reader::createSprite(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys, {"image"});
    std::string image;
    if (!string(j, "image", place, image)) return nullptr;
    Sprite* sprite = Sprite::create();
    // Tests for the key rather than for an empty string: a sprite without "image" is allowed and
    // has no texture set, while "image": "" is an error.
    if (json_object_get(j, "image")) {
        if (!requireFile(image, Place(place, "image"), "image")) return nullptr;
        if (!sprite->setTexture(image)) return failNode(Place(place, "image"), "not a readable PNG");
    }
    return sprite;
}

Node* Reader::createButton(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys, {"normal", "pressed", "disabled", "enabled"});
    std::string normal, pressed, disabled;
    bool enabled = true;
    if (!string(j, "normal", place, normal) || !string(j, "pressed", place, pressed) ||
        !string(j, "disabled", place, disabled) || !boolean(j, "enabled", place, enabled))
        return nullptr;
    // "normal" is required, so it is checked even when absent. The other two are checked only when
    // written; otherwise their empty names go on to Button::create().
    if (!requireFile(normal, Place(place, "normal"), "image")) return nullptr;
    if (json_object_get(j, "pressed") && !requireFile(pressed, Place(place, "pressed"), "image")) return nullptr;
    if (json_object_get(j, "disabled") && !requireFile(disabled, Place(place, "disabled"), "image"))
        return nullptr;
    Button* button = Button::create(normal, pressed, disabled);
    if (!button) return failNode(place, "an image is not a readable PNG");
    button->setEnabled(enabled);
    return button;
}

Node* Reader::createProgress(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys, {"image", "percent", "direction"});
    std::string image, direction = "leftToRight";
    float percent = 100;
    if (!string(j, "image", place, image) || !number(j, "percent", place, percent) ||
        !string(j, "direction", place, direction))
        return nullptr;
    if (!requireFile(image, Place(place, "image"), "image")) return nullptr;
    Sprite* sprite = Sprite::create(image);
    if (!sprite) return failNode(Place(place, "image"), "not a readable PNG");
    ProgressTimer* bar = ProgressTimer::create(sprite);
    if (!bar) return failNode(place, "cannot make a progress bar");
    // `midpoint` is the edge the bar grows from and `rate` the axis it grows along. For
    // leftToRight these are x = 0 and {1, 0}: the left edge stays put and only the width changes.
    struct Direction { const char* name; Vec2 midpoint, rate; };
    static const Direction kDirections[] = {{"leftToRight", {0, 0.5f}, {1, 0}},
                                            {"rightToLeft", {1, 0.5f}, {1, 0}},
                                            {"bottomToTop", {0.5f, 0}, {0, 1}},
                                            {"topToBottom", {0.5f, 1}, {0, 1}}};
    if (direction == "radial") {
        bar->setType(ProgressTimer::Type::Radial);
    } else {
        const Direction* d = std::find_if(std::begin(kDirections), std::end(kDirections),
                                          [&](const Direction& x) { return direction == x.name; });
        if (d == std::end(kDirections))
            return failNode(Place(place, "direction"), "expected leftToRight, rightToLeft, bottomToTop, "
                                                      "topToBottom or radial");
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint(d->midpoint);
        bar->setBarChangeRate(d->rate);
    }
    bar->setPercentage(percent);
    return bar;
}

Node* Reader::createText(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys, {"text", "font", "fontSize", "textColor", "align"});
    std::string text, font, align = "center";
    float points = 24;
    Vec2 box;
    bool hasBox = false, hasColor = false;
    Color4B textColor;
    if (!string(j, "text", place, text) || !string(j, "font", place, font) ||
        !number(j, "fontSize", place, points) || !string(j, "align", place, align) ||
        !vec2(j, "size", place, box, hasBox) || !color(j, "textColor", place, textColor, hasColor, true))
        return nullptr;
    // An absent "fontSize" keeps the 24 above and passes; 0 or less is refused before a font is
    // asked for.
    if (points <= 0) return failNode(Place(place, "fontSize"), "must be above 0");
    if (!requireFile(font, Place(place, "font"), "font")) return nullptr;
    TextAlign a = TextAlign::Center;
    if (align == "left") a = TextAlign::Left;
    else if (align == "right") a = TextAlign::Right;
    else if (align != "center") return failNode(Place(place, "align"), "expected left, center or right");
    Label* label = Label::createWithTTF(text, font, points, Size{box.x, box.y}, a);
    if (!label) return failNode(place, "cannot make a text node");
    label->setTextColor(textColor);
    return label;
}

Node* Reader::createParticles(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys, {"file", "active"});
    std::string file;
    bool active = true;
    if (!string(j, "file", place, file) || !boolean(j, "active", place, active)) return nullptr;
    if (!requireFile(file, Place(place, "file"), "particle")) return nullptr;
    ParticleSystem* system = ParticleSystem::create(file);
    // A bad particle file is told by getError() and not by a null result, so the system's own
    // message is passed on under the place of "file".
    if (!system->getError().empty()) return failNode(Place(place, "file"), system->getError());
    if (!active) system->stopSystem();
    return system;
}

Node* Reader::createTyped(json_t* j, const std::string& type, const Place& place) {
    // The kinds a scene file's nodes can be ("file", an included scene, is read apart).
    struct NodeKind {
        // A new node type needs a row in this table and its name in the error text below. Its
        // create function reports its own unknown keys and leaves the common fields to readNode().
        const char* type;
        Node* (Reader::*create)(json_t* j, const Place& place);
    };
    static constexpr NodeKind kNodeKinds[] = {
        {.type = "node", .create = &Reader::createPlainNode},
        {.type = "sprite", .create = &Reader::createSprite},
        {.type = "button", .create = &Reader::createButton},
        {.type = "progress", .create = &Reader::createProgress},
        {.type = "text", .create = &Reader::createText},
        {.type = "particles", .create = &Reader::createParticles},
    };
    for (const NodeKind& kind : kNodeKinds)
        if (type == kind.type) return (this->*kind.create)(j, place);
    return failNode(Place(place, "type"),
                formatString("unknown node type \"%s\" (expected node, sprite, button, progress, text, particles "
                             "or file)", type.c_str()));
}

Node* Reader::readInclude(json_t* j, const Place& place) {
    warnUnknown(j, place, kCommonKeys, {"file"});
    std::string file;
    if (!string(j, "file", place, file)) return nullptr;
    const Place where(place, "file");
    std::string full;
    if (!requireFile(file, where, "scene", &full)) return nullptr;
    // The list holds full paths, so a file reached under two names is still recognised. It holds
    // only the files open now: a.json including b.json twice is fine, but b.json including a.json
    // in turn is refused.
    if (std::find(includes_.begin(), includes_.end(), full) != includes_.end())
        return failNode(where, formatString("\"%s\" includes itself", file.c_str()));
    if (depth_ >= kMaxSceneIncludeDepth)
        return failNode(where, formatString("includes nest deeper than %d", kMaxSceneIncludeDepth));
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getDataFromFile(full, bytes))
        return failNode(where, formatString("cannot read \"%s\"", file.c_str()));

    // Pushed for the length of the inner read and popped before its result is looked at, so the
    // list is right on failure too.
    includes_.push_back(full);
    // Noted after requireFile() has recorded this file's own name, which the including file relies
    // on and this one does not.
    const size_t named = deps_.named.size(), included = deps_.included.size();
    Reader inner(file, includes_, deps_, depth_ + 1);
    // An empty file is not given to the cache. The inner read then fails with "empty file", so
    // `parsed` is not null once the check of `ok` is passed.
    std::shared_ptr<ParsedSceneFile> parsed =
        bytes.empty() ? nullptr : SceneFileCache::get().parsed(full, std::move(bytes));
    const bool ok = parsed ? inner.read(*parsed) : inner.read(nullptr, 0);
    includes_.pop_back();
    if (!ok) {
        if (parsed) parsed->timeline.reset();  // what an earlier read gave may no longer hold
        // Nested failures chain: the inner message, with its own file name and place, follows the
        // place of the include in this file.
        return failNode(where, "in the included file: " + inner.error);
    }
    // Read whole and without error, the included file's timeline is the one it has on its own.
    keepTimeline(*parsed, inner.timeline, deps_, named, included);
    // Added after keepTimeline(), so a file does not list itself. When a.json includes b.json and
    // b.json includes c.json, the list grows to c, b: b.json keeps {c} and a.json keeps {c, b}.
    deps_.included.push_back({full, parsed->bytes});
    // The included root now belongs to this tree; the fields written here override its own.
    Node* node = inner.root.get();
    // `inner` lets go of its root when this function returns. The extra reference, handed to the
    // autorelease pool, keeps the tree alive until the caller has attached it to a parent.
    node->retain();
    node->autorelease();
    return node;
}

// Fields start from the node's present values or are set only when written, so an absent key
// changes nothing. That is what lets an including node override just some fields of the included
// root.
bool Reader::applyCommon(json_t* j, const Place& place, Node* node, int& z) {
    std::string name = node->getName();
    if (!string(j, "name", place, name)) return false;
    // Tracks find nodes by path, and a slash inside a name could not be told from one between
    // names.
    if (name.find('/') != std::string::npos) return fail(Place(place, "name"), "a name cannot contain '/'");
    node->setName(name);

    int tag = node->getTag();
    const long long intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();
    if (!integer(j, "tag", place, tag, intMin, intMax) || !integer(j, "z", place, z, intMin, intMax)) return false;
    node->setTag(tag);

    Vec2 v;
    bool present = false;
    if (!vec2(j, "position", place, v, present)) return false;
    if (present) node->setPosition(v);
    if (!vec2(j, "anchor", place, v, present)) return false;
    if (present) node->setAnchorPoint(v);
    if (!vec2(j, "size", place, v, present)) return false;
    // Checked after the numbers are read; a zero size passes.
    if (present) {
        if (v.x < 0 || v.y < 0) return fail(Place(place, "size"), "a size cannot be negative");
        node->setContentSize(Size{v.x, v.y});
    }
    if (json_t* s = json_object_get(j, "scale")) {
        if (!scaleValue(s, Place(place, "scale"), v)) return false;
        node->setScale(v.x, v.y);
    }

    float rotation = node->getRotation(), opacity = node->getOpacity(), globalZ = node->getGlobalZOrder();
    bool visible = node->isVisible(), cascade = node->isCascadeOpacityEnabled();
    if (!number(j, "rotation", place, rotation) || !number(j, "opacity", place, opacity) ||
        !number(j, "globalZ", place, globalZ) || !boolean(j, "visible", place, visible) ||
        !boolean(j, "cascadeOpacity", place, cascade))
        return false;
    node->setRotation(rotation);
    // Opacity is read as a real and rounded to the nearest whole number, so 127.6 becomes 128.
    node->setOpacity(static_cast<int>(std::lround(opacity)));
    node->setGlobalZOrder(globalZ);
    node->setVisible(visible);
    node->setCascadeOpacityEnabled(cascade);

    Color4B c;
    // Alpha is not accepted here, so a fourth channel is an error; a node's transparency comes
    // from "opacity".
    if (!color(j, "color", place, c, present, false)) return false;
    if (present) node->setColor({c.r, c.g, c.b});
    return true;
}

// ---- timeline -------------------------------------------------------------------------------
bool Reader::readTimeline(json_t* j, const Place& place) {
    if (!json_is_object(j)) return fail(place, "expected a timeline object");
    warnUnknown(j, place, {"duration", "animations", "tracks"});
    TimelineData& data = *timeline;
    // -1 stands for "not given". The range below starts at 0, so a file cannot produce it itself.
    // The animations' start and end and a key's frame use the same mark.
    int duration = -1;
    if (!integer(j, "duration", place, duration, 0, kMaxFrames)) return false;
    int lastFrame = 0;

    if (json_t* anims = json_object_get(j, "animations")) {
        const Place where(place, "animations");
        if (!json_is_array(anims)) return fail(where, "expected an array of animations");
        for (size_t i = 0; i < json_array_size(anims); ++i) {
            json_t* a = json_array_get(anims, i);
            const Place at(where, i);
            if (!json_is_object(a)) return fail(at, "expected {\"name\", \"start\", \"end\"}");
            warnUnknown(a, at, {"name", "start", "end"});
            AnimationRange range;
            range.start = range.end = -1;
            if (!string(a, "name", at, range.name) || !integer(a, "start", at, range.start, 0, kMaxFrames) ||
                !integer(a, "end", at, range.end, 0, kMaxFrames))
                return false;
            if (range.name.empty()) return fail(Place(at, "name"), "missing");
            if (range.start < 0) return fail(Place(at, "start"), "missing");
            if (range.end < 0) return fail(Place(at, "end"), "missing");
            // An animation may start and end on the same frame.
            if (range.end < range.start) return fail(at, "end comes before start");
            for (const AnimationRange& other : data.animations)
                if (other.name == range.name)
                    return fail(Place(at, "name"), formatString("\"%s\" is defined twice", range.name.c_str()));
            // Gathers the last frame used by an animation or a key, which either becomes the
            // duration or is checked against it.
            lastFrame = std::max(lastFrame, range.end);
            data.animations.push_back(std::move(range));
        }
    }

    if (json_t* tracks = json_object_get(j, "tracks")) {
        const Place where(place, "tracks");
        if (!json_is_array(tracks)) return fail(where, "expected an array of tracks");
        for (size_t i = 0; i < json_array_size(tracks); ++i) {
            Track track;
            const Place at(where, i);
            if (!readTrack(json_array_get(tracks, i), at, track)) return false;
            // Two tracks on the same property of a node would compete for one value, so the pair
            // of path and property has to be unique.
            for (const Track& other : data.tracks)
                if (other.nodePath == track.nodePath && other.property == track.property)
                    return fail(at, "a second track for the same node and property");
            // back() is valid because readTrack() refuses a track without keys, and it is the
            // largest frame because frames increase along a track.
            lastFrame = std::max(lastFrame, track.keys.back().frame);
            data.tracks.push_back(std::move(track));
        }
    }

    // With an animation ending at 30 and a last key at 45, a missing duration becomes 45, a given
    // 60 stays 60, and a given 40 is refused.
    if (duration < 0) duration = lastFrame;
    if (lastFrame > duration)
        return fail(Place(place, "duration"), formatString("%d is shorter than frame %d it uses", duration, lastFrame));
    data.duration = duration;
    return true;
}

bool Reader::readTrack(json_t* j, const Place& place, Track& track) {
    if (!json_is_object(j)) return fail(place, "expected {\"node\", \"property\", \"keys\"}");
    warnUnknown(j, place, {"node", "property", "keys"});
    // Looked up apart from the typed read, which takes an absent key for success: the empty string
    // is a real value here, the root, so it cannot also mean "missing".
    json_t* path = json_object_get(j, "node");
    if (!path) return fail(Place(place, "node"), "missing (\"\" names the root)");
    std::string property;
    if (!string(j, "node", place, track.nodePath) || !string(j, "property", place, property)) return false;

    struct Name { const char* name; TrackProperty property; };
    static const Name kProperties[] = {{"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
                                       {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
                                       {"visible", TrackProperty::Visible},   {"image", TrackProperty::Image}};
    const Name* p = std::find_if(std::begin(kProperties), std::end(kProperties),
                                 [&](const Name& n) { return property == n.name; });
    if (p == std::end(kProperties))
        return fail(Place(place, "property"), formatString("unknown property \"%s\" (expected position, scale, "
                                                              "rotation, opacity, visible or image)", property.c_str()));
    track.property = p->property;

    // Searches the finished tree, so a track can also name nodes that came from an included file.
    Node* node = root->getChildByPath(track.nodePath);
    if (!node) return fail(Place(place, "node"), formatString("no node \"%s\" in the tree", track.nodePath.c_str()));
    if (track.property == TrackProperty::Image && !dynamic_cast<Sprite*>(node) && !dynamic_cast<Button*>(node))
        return fail(Place(place, "property"), "an image track needs a sprite or a button");

    json_t* keys = json_object_get(j, "keys");
    const Place where(place, "keys");
    if (!json_is_array(keys) || json_array_size(keys) == 0) return fail(where, "expected an array of at least one key");
    for (size_t i = 0; i < json_array_size(keys); ++i) {
        Keyframe key;
        const Place at(where, i);
        if (!readKey(json_array_get(keys, i), at, track.property, key)) return false;
        // Strictly increasing: keys at 0, 10, 10 fail at the third. This also makes the last key
        // the latest one, as readTimeline() expects.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            return fail(Place(at, "frame"), "frames must increase along a track");
        track.keys.push_back(std::move(key));
    }
    return true;
}

bool Reader::readKey(json_t* j, const Place& place, TrackProperty property, Keyframe& key) {
    if (!json_is_object(j)) return fail(place, "expected {\"frame\", \"value\", \"ease\"}");
    warnUnknown(j, place, {"frame", "value", "ease"});
    key.frame = -1;
    if (!integer(j, "frame", place, key.frame, 0, kMaxFrames)) return false;
    if (key.frame < 0) return fail(Place(place, "frame"), "missing");

    std::string ease = "linear";
    if (!string(j, "ease", place, ease)) return false;
    struct Name { const char* name; Ease ease; };
    static const Name kEases[] = {{"linear", Ease::Linear}, {"in", Ease::In}, {"out", Ease::Out},
                                  {"inOut", Ease::InOut}, {"constant", Ease::Constant}};
    const Name* e = std::find_if(std::begin(kEases), std::end(kEases), [&](const Name& n) { return ease == n.name; });
    if (e == std::end(kEases))
        return fail(Place(place, "ease"), "expected linear, in, out, inOut or constant");
    key.ease = e->ease;

    json_t* v = json_object_get(j, "value");
    const Place at(place, "value");
    if (!v) return fail(at, "missing");
    double d = 0;
    // The property decides both the JSON type expected and the Keyframe field filled: `value`,
    // `flag` or `image`.
    switch (property) {
        case TrackProperty::Position: return vec2Value(v, at, key.value);
        case TrackProperty::Scale: return scaleValue(v, at, key.value);
        case TrackProperty::Rotation:
        case TrackProperty::Opacity:
            if (!numberValue(v, at, d)) return false;
            // A single number travels in x: a rotation of 90 is kept as {90, 0}.
            key.value = {static_cast<float>(d), 0};
            return true;
        case TrackProperty::Visible:
            if (!json_is_boolean(v)) return fail(at, "expected true or false");
            key.flag = json_is_true(v);
            return true;
        case TrackProperty::Image:
            if (!json_is_string(v)) return fail(at, "expected an image file name");
            key.image = json_string_value(v);
            if (!requireFile(key.image, at, "image")) return false;
            // Loaded while reading, so an image that is not a PNG is reported as an error in the
            // file, with its place, instead of showing up when the key is reached.
            if (!Director::getInstance()->getTextureCache()->addImage(key.image)) return fail(at, "not a readable PNG");
            return true;
    }
    return true;
}

/// What a complete read of a file that succeeded gave: its timeline, and the part of `deps`
/// from `named` and `included` on (what reading that file added).
void keepTimeline(ParsedSceneFile& file, const std::shared_ptr<TimelineData>& timeline, const SceneReadDeps& deps,
                  size_t named, size_t included) {
    // The pointer is shared, not the data copied, so the timeline must not be changed after the
    // read that filled it.
    file.timeline = timeline;
    // Takes the tail of each list: with 5 names recorded and `named` at 2, the last 3 are kept.
    // The outermost file passes 0 and keeps them all, those of its included files among them.
    file.deps.named.assign(deps.named.begin() + static_cast<std::ptrdiff_t>(named), deps.named.end());
    file.deps.included.assign(deps.included.begin() + static_cast<std::ptrdiff_t>(included), deps.included.end());
    file.deps.root = FileUtils::getInstance()->getResourceRoot();
    file.deps.searchPaths = FileUtils::getInstance()->getSearchPaths();
}

/// True when what a kept read relied on is still as it was: the search paths, where each file
/// it named is found, and the bytes of each file it included.
bool stillHolds(const SceneReadDeps& deps) {
    FileUtils* files = FileUtils::getInstance();
    // Cheapest test first: another root or search path could change where a name leads, so nothing
    // further is looked up in that case.
    if (deps.root != files->getResourceRoot() || deps.searchPaths != files->getSearchPaths()) return false;
    for (const SceneReadDeps::Named& n : deps.named)
        if (files->fullPathForFilename(n.name) != n.full) return false;
    std::vector<uint8_t> bytes;
    // Compares contents and not times, so an included file written again with the same bytes still
    // counts as unchanged. The file itself is not in the list; createTimeline() compares its
    // bytes.
    for (const SceneReadDeps::Included& i : deps.included)
        if (!files->getDataFromFile(i.full, bytes) || bytes != *i.bytes) return false;
    return true;
}

SceneFile finish(Reader& reader) {
    SceneFile out;
    if (reader.error.empty()) {
        out.root = reader.root;
        out.timeline = Timeline::create(reader.timeline);
        return out;
    }
    log(LogLevel::Error, "%s", reader.error.c_str());
    out.error = reader.error;
    // A failed read gives an empty node and an empty timeline instead of null, so callers can use
    // both without a check; `error` tells the difference.
    out.root = Node::create();
    out.timeline = Timeline::create();
    return out;
}

}  // namespace

// ---- SceneReader ----------------------------------------------------------------------------
SceneFile SceneReader::loadFromMemory(const char* data, size_t size, const std::string& name) {
    // Starts empty because text in memory has no path. The text itself is not cached, though files
    // it includes do go through the cache.
    std::vector<std::string> includes;
    SceneReadDeps deps;
    Reader reader(name, includes, deps);
    reader.read(data, size);
    return finish(reader);
}

namespace {
/// Reads `file`, found at `full` ("" when not found) with `bytes` (read already when `read`).
SceneFile loadFound(const std::string& file, const std::string& full, bool read, std::vector<uint8_t> bytes) {
    std::vector<std::string> includes;
    SceneReadDeps deps;
    Reader reader(file, includes, deps);
    if (full.empty()) {
        // Set directly because no place in the file applies. finish() then logs and returns it
        // like an error found while reading.
        reader.error = file + ": scene file not found";
    } else if (!read) {
        reader.error = file + ": cannot read the file";
    } else if (bytes.empty()) {
        reader.read(nullptr, 0);
    } else {
        // The outermost file goes on the list first, so an include further down that leads back to
        // it is caught.
        includes.push_back(full);
        std::shared_ptr<ParsedSceneFile> parsed = SceneFileCache::get().parsed(full, std::move(bytes));
        // Starting from 0, 0 keeps all that was recorded, as the lists were made for this read.
        if (reader.read(*parsed)) keepTimeline(*parsed, reader.timeline, deps, 0, 0);
        else parsed->timeline.reset();  // what an earlier read gave may no longer hold
    }
    return finish(reader);
}
}  // namespace

// Whether the file was found, and whether it could be read, are passed on separately so that each
// gets its own error message.
SceneFile SceneReader::load(const std::string& file) {
    const FileLookups::Batch lookups;  // the files as they are as the read begins
    const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    std::vector<uint8_t> bytes;
    const bool read = !full.empty() && FileUtils::getInstance()->getDataFromFile(full, bytes);
    return loadFound(file, full, read, std::move(bytes));
}

Node* SceneReader::createNode(const std::string& file) {
    SceneFile scene = load(file);
    // `scene` drops its references on return, so the root is kept for the caller by the
    // autorelease pool; a caller that needs it longer has to retain it or attach it. The scene's
    // timeline is let go.
    Node* root = scene.root.get();
    root->retain();
    root->autorelease();
    return root;
}

Timeline* SceneReader::createTimeline(const std::string& file) {
    const FileLookups::Batch lookups;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(file);
    std::vector<uint8_t> bytes;
    // The file is read even when its timeline is kept, because its present bytes are what the kept
    // ones are compared with.
    const bool read = !full.empty() && files->getDataFromFile(full, bytes);
    // A file read whole before, unchanged and with all it relied on unchanged, reads the same:
    // its timeline comes from that read (no tree built); its images go to the texture cache as
    // a read puts them there.
    if (std::shared_ptr<ParsedSceneFile> kept = read ? SceneFileCache::get().find(full) : nullptr;
        kept && kept->timeline && *kept->bytes == bytes && stillHolds(kept->deps)) {
        TextureCache* textures = Director::getInstance()->getTextureCache();
        // Stops loading at the first image that fails. The request then goes through a full read
        // below, which reports that failure with its place.
        bool imagesThere = true;
        for (const Track& track : kept->timeline->tracks)
            if (track.property == TrackProperty::Image)
                for (const Keyframe& key : track.keys) imagesThere = imagesThere && textures->addImage(key.image);
        if (imagesThere) {
            SceneFileCache::get().countReuse();
            // A new Timeline for each request, made from the kept data, so no tree and no Reader
            // is needed on this path.
            Timeline* timeline = Timeline::create(kept->timeline);
            timeline->retain();
            timeline->autorelease();
            return timeline;
        }
    }
    // The bytes are still whole here, as the comparison above only looked at them, so the file is
    // not read a second time.
    SceneFile scene = loadFound(file, full, read, std::move(bytes));
    // Not null even after an error, as finish() then supplies an empty timeline; the tree built
    // along with it is dropped on return.
    Timeline* timeline = scene.timeline.get();
    timeline->retain();
    timeline->autorelease();
    return timeline;
}

SceneCacheStats SceneReader::cacheStats() {
    const SceneFileCache& cache = SceneFileCache::get();
    return {.parses = cache.parses(), .timelinesReused = cache.timelinesReused(), .files = cache.files(),
            .bytes = cache.bytes()};
}

// Drops the kept timelines together with the parsed files, so the next request for a timeline
// builds the tree again.
void SceneReader::clearCache() { SceneFileCache::get().clear(); }

}  // namespace eng
