/*
 * Turns script text into a list of commands, one per line, and stops at the first line it cannot
 * read. parseScript cuts comments, skips blank lines and hands the rest to parseLine, which picks
 * the command by its verb and fills the fields that verb uses. The helpers all take words from one
 * shared Words cursor, so the order of their calls is the order of words on the line. A helper
 * that fails leaves its reason in `why`, and parseScript puts the file and line number before it.
 * Node names are checked for form only; no scene is needed here.
 */
#include "host/script/Script.h"

#include <jansson.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

/// Reads whitespace-separated words off a line, and the raw rest of it.
class Words {
public:
    explicit Words(const std::string& line) : line_(line) {}
    bool next(std::string& word) {
        skipBlanks();
        if (pos_ >= line_.size()) return false;
        const size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
        word = line_.substr(start, pos_ - start);
        return true;
    }
    /// The rest of the line without the leading blanks (and without trailing blanks).
    std::string rest() {
        skipBlanks();
        size_t end = line_.size();
        while (end > pos_ && isBlank(line_[end - 1])) --end;
        std::string r = line_.substr(pos_, end - pos_);
        // Moves to the end, so the check for left-over words in parseLine passes after a command
        // that takes the whole rest.
        pos_ = line_.size();
        return r;
    }
    bool atEnd() {
        skipBlanks();
        return pos_ >= line_.size();
    }

private:
    // '\r' counts as blank, so a line ending in CR LF parses like one ending in LF.
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    void skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    }
    // A reference, not a copy: the line must outlive this object, and pos_ may point past the end
    // once the line is cut.
    const std::string& line_;
    size_t pos_ = 0;
};

// Far outside the 640 x 960 design space, yet small enough to stay finite as a float.
constexpr double kMaxCoordinate = 1e6;
// A script is a record of play, not of a night: a longer wait is a typo.
constexpr double kMaxWaitSeconds = 24 * 3600;

// The whole word must be a number: "12px" stops strtod at 'p' and is refused. strtod also reads
// "inf" and "nan", hence the isfinite test. errno is cleared first because strtod sets it on a
// range error but does not reset it on success.
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !errno && *end == '\0' && std::isfinite(out);
}

// Base 10 whatever the prefix, so "010" is 10; "1.5" stops at the dot and is refused.
bool toLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return !errno && *end == '\0';
}

// Splits at the first '#': "@grid/row#3" gives path "grid/row" and tag 3, while "@a#3#4" fails
// because "3#4" is no number. On failure `ref` may already hold a tag, so callers pass a local one
// and copy it only on success.
bool parseNodeRef(const std::string& word, NodeRef& ref, std::string& why) {
    if (word.size() < 2 || word[0] != '@') {
        why = "expected @node, found \"" + word + "\"";
        return false;
    }
    std::string body = word.substr(1);
    const size_t hash = body.find('#');
    if (hash != std::string::npos) {
        long tag = 0;
        if (!toLong(body.substr(hash + 1), tag)) {
            why = "bad tag in \"" + word + "\"";
            return false;
        }
        ref.tag = static_cast<int>(tag);
        body.resize(hash);
    }
    // Tested after the tag is cut off, so "@#3" is refused as having no name. Empty path parts are
    // refused too, as in "@a//b" or "@a/".
    if (body.empty() || body.front() == '/' || body.back() == '/' || body.find("//") != std::string::npos) {
        why = "bad node name \"" + word + "\"";
        return false;
    }
    ref.path = body;
    return true;
}

/// A point: "@node" (one word) or "X Y" (two).
bool parsePoint(Words& words, ScriptPoint& point, std::string& why) {
    std::string first;
    if (!words.next(first)) {
        why = "expected a point (X Y or @node)";
        return false;
    }
    // first[0] exists because next() returns true only with at least one character.
    if (first[0] == '@') {
        NodeRef ref;
        if (!parseNodeRef(first, ref, why)) return false;
        point.node = ref;
        return true;
    }
    std::string second;
    double x = 0, y = 0;
    if (!toDouble(first, x) || !words.next(second) || !toDouble(second, y) || std::fabs(x) > kMaxCoordinate ||
        std::fabs(y) > kMaxCoordinate) {
        why = "expected a point (X Y or @node)";
        return false;
    }
    point.xy = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// `lo` is itself allowed, and `out` may be written even when the result is false.
bool parseCount(Words& words, long lo, long& out, const char* what, std::string& why) {
    std::string w;
    if (!words.next(w) || !toLong(w, out) || out < lo) {
        why = std::string("expected ") + what;
        return false;
    }
    return true;
}

// Fills `c` from one line that holds at least one word, which parseScript makes sure of. On false,
// `c` may be half filled and is dropped by the caller; `why` must come in empty, as "expect image"
// tests it.
bool parseLine(const std::string& line, ScriptCommand& c, std::string& why) {
    Words words(line);
    std::string verb;
    words.next(verb);
    auto point = [&](ScriptPoint& p) { return parsePoint(words, p, why); };
    auto nodeRef = [&](ScriptPoint& p) {
        std::string w;
        if (!words.next(w)) {
            why = "expected @node";
            return false;
        }
        NodeRef ref;
        if (!parseNodeRef(w, ref, why)) return false;
        p.node = ref;
        return true;
    };

    bool ok = true;
    if (verb == "wait") {
        std::string w;
        // Set first, then replaced when the word is "overlay". Both ends of the range pass: 0 and
        // 86400 are taken, 86401 is not.
        c.kind = Kind::Wait;
        ok = words.next(w);
        if (ok && w == "overlay") c.kind = Kind::WaitOverlay;
        else ok = ok && toDouble(w, c.seconds) && c.seconds >= 0 && c.seconds <= kMaxWaitSeconds;
        if (!ok) why = "expected seconds (0 to a day) or 'overlay'";
    } else if (verb == "frames") {
        c.kind = Kind::Frames;
        ok = parseCount(words, 0, c.count, "a number of frames", why);
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        c.kind = verb == "tap" ? Kind::Tap : verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
        ok = point(c.from);
    } else if (verb == "drag") {
        c.kind = Kind::Drag;
        // && reads the arguments from left to right and stops at the first bad one, so `why` tells
        // of that one. "drag 10 20 @grid#3 5" gives from (10, 20), to the node with tag 3 under
        // grid, and count 5.
        ok = point(c.from) && point(c.to) && parseCount(words, 1, c.count, "a number of steps", why);
    } else if (verb == "rub") {
        c.kind = Kind::Rub;
        ok = nodeRef(c.from) && nodeRef(c.to) && parseCount(words, 1, c.count, "a number of moves", why);
    } else if (verb == "key") {
        std::string key;
        c.kind = Kind::KeyBack;
        ok = words.next(key) && key == "back";
        if (!ok) why = "only 'key back' is known";
    } else if (verb == "background") {
        c.kind = Kind::Background;
    } else if (verb == "foreground") {
        c.kind = Kind::Foreground;
    } else if (verb == "host") {
        std::string what;
        // The result can be ignored: with no second word `what` stays empty and falls to the last
        // branch, which reports the error.
        words.next(what);
        if (what == "banner") {
            c.kind = Kind::HostBanner;
            ok = parseCount(words, 0, c.count, "banner pixels", why);
        } else if (what == "send") {
            c.kind = Kind::HostSend;
            c.name = words.rest();
            ok = !c.name.empty();
            if (!ok) why = "host send needs the text to send";
        } else {
            ok = false;
            why = "expected 'host banner PX' or 'host send TEXT'";
        }
    } else if (verb == "screenshot") {
        c.kind = Kind::Screenshot;
        // ".." and "a/b" are refused, but dots within a name pass, as in "shop..1".
        ok = words.next(c.name) && c.name.find('/') == std::string::npos && c.name != "..";
        if (!ok) why = "expected a screenshot name (no folders)";
    } else if (verb == "expect") {
        std::string what;
        words.next(what);
        if (what == "scene") {
            c.kind = Kind::ExpectScene;
            ok = words.next(c.name);
            if (!ok) why = "expected a scene name";
        } else if (what == "setting") {
            c.kind = Kind::ExpectSetting;
            ok = words.next(c.name);
            // The value is the whole rest of the line, inner blanks included; a key alone parses
            // with an empty value.
            c.value = words.rest();
            if (!ok) why = "expected a setting key and value";
        } else if (what == "visible" || what == "hidden") {
            c.kind = what == "visible" ? Kind::ExpectVisible : Kind::ExpectHidden;
            ok = nodeRef(c.from);
        } else if (what == "opacity") {
            c.kind = Kind::ExpectOpacity;
            ok = nodeRef(c.from) && parseCount(words, 0, c.count, "an opacity 0..255", why);
        } else if (what == "image") {
            c.kind = Kind::ExpectImage;
            ok = nodeRef(c.from) && words.next(c.name);
            // nodeRef may already have given a more exact reason; this one is for a missing image
            // name.
            if (!ok && why.empty()) why = "expected a node and an image file";
        } else if (what == "sent") {
            c.kind = Kind::ExpectSent;
            ok = words.next(c.name);
            c.value = words.rest();
            if (!ok) why = "expected a message name";
            // Parameters are optional. When present they are parsed here only to report bad JSON
            // with its line number; the command keeps the text. An array such as [1] is valid JSON
            // but is refused, and json_decref accepts the null left by a failed parse.
            if (ok && !c.value.empty()) {
                json_error_t error;
                json_t* params = json_loads(c.value.c_str(), 0, &error);
                ok = params && json_is_object(params);
                if (!ok) why = "parameters are not a JSON object: " + c.value;
                json_decref(params);
            }
        } else if (what == "unsent") {
            c.kind = Kind::ExpectUnsent;
            ok = words.next(c.name);
            if (!ok) why = "expected a message name";
        } else if (what == "sound") {
            c.kind = Kind::ExpectSound;
            c.name = words.rest();
            ok = !c.name.empty();
            if (!ok) why = "expected a sound file";
        } else if (what == "url") {
            c.kind = Kind::ExpectUrl;
            ok = words.next(c.name);
            if (!ok) why = "expected a URL";
        } else {
            ok = false;
            why = "unknown expectation \"" + what + "\"";
        }
    } else {
        why = "unknown command \"" + verb + "\"";
        return false;
    }
    // Catches extra words for all verbs in one place: "tap 10 20 30" fails on "30", "background
    // now" on "now".
    if (ok && !words.atEnd()) {
        why = "unexpected \"" + words.rest() + "\" at the end";
        return false;
    }
    return ok;
}

}  // namespace

// On failure `out` keeps the commands read before the bad line. Text with no commands gives true
// and an empty list.
bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
    out.file = file;
    out.commands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the file.
        ++lineNo;
        std::string line = raw;
        // '#' starts a comment, except inside the text of 'host send' (JSON may hold '#')
        // and in a node reference's tag ("@grid#3").
        {
            Words probe(line);
            std::string verb, what;
            probe.next(verb);
            probe.next(what);
            const bool rawText = verb == "host" && what == "send";
            if (!rawText) {
                for (size_t i = 0; i < line.size(); ++i) {
                    if (line[i] != '#') continue;
                    // A '#' right after a non-blank belongs to the word: "tap @grid#3 # third"
                    // keeps the first and is cut at the second. At the start of a line i is 0, so
                    // the whole line is a comment.
                    const bool inRef = i > 0 && line[i - 1] != ' ' && line[i - 1] != '\t';
                    if (!inRef) {
                        line.resize(i);
                        break;
                    }
                }
            }
        }
        // A new Words, since the line may have been cut after the first probe read from it.
        Words probe(line);
        if (probe.atEnd()) continue;
        ScriptCommand command;
        command.line = lineNo;
        command.source = raw;
        std::string why;
        if (!parseLine(line, command, why)) {
            error = file + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        }
        out.commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace host
