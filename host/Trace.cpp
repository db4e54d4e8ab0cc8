/*
 * Records what the game does as one JSON object per line, to a file or to standard output. Each
 * event method returns at once when no output is open; otherwise begin stamps the time, frame and
 * event kind, the method adds its own fields, and emit writes the line and releases the object.
 */
#include "host/Trace.h"

#include <jansson.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Director.h"

namespace host {

namespace {
// Game time is a whole number of 1/60 s frames; six digits show it exactly enough and keep
// the text the same on every machine.
constexpr int kTimeDigits = 6;
}  // namespace

bool Trace::open(const std::string& path) {
    close();
    // An empty path means no trace, which counts as success; out_ stays null and the event methods
    // do nothing.
    if (path.empty()) return true;
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void Trace::close() {
    // Standard output is flushed but left open, since the rest of the program may still print to
    // it.
    if (out_ && ownsFile_) std::fclose(out_);
    else if (out_) std::fflush(out_);
    out_ = nullptr;
    ownsFile_ = false;
}

json_t* Trace::begin(const char* kind) const {
    eng::Director* d = eng::Director::getInstance();
    json_t* e = json_object();
    // Rounded to whole microseconds: one frame, 1/60 s, becomes 0.016667.
    const double t = std::round(d->getTotalTime() * 1e6) / 1e6;
    json_object_set_new(e, "t", json_real(t));
    json_object_set_new(e, "frame", json_integer(static_cast<json_int_t>(d->getTotalFrames())));
    json_object_set_new(e, "event", json_string(kind));
    return e;
}

// Takes over the caller's reference: the event is released here even when nothing is written, so
// it must not be used afterwards.
void Trace::emit(json_t* event) {
    if (out_) {
        // The precision counts all significant digits, not decimals: 10 leaves six decimals for
        // times below 10000 s. json_dumps returns null on failure, and then no line is written.
        if (char* text = json_dumps(event, JSON_COMPACT | JSON_ENSURE_ASCII | JSON_REAL_PRECISION(kTimeDigits + 4))) {
            std::fputs(text, out_);
            std::fputc('\n', out_);
            // A line is there as soon as it happened: other programs follow the trace live.
            std::fflush(out_);
            std::free(text);
        }
    }
    json_decref(event);
}

void Trace::scene(const std::string& name, const char* phase) {
    if (!out_) return;
    json_t* e = begin("scene");
    json_object_set_new(e, "name", json_string(name.c_str()));
    json_object_set_new(e, "phase", json_string(phase));
    emit(e);
}

void Trace::host(const std::string& name, json_t* params) {
    if (!out_) return;
    json_t* e = begin("host");
    json_object_set_new(e, "name", json_string(name.c_str()));
    // json_object_set takes a reference of its own, so params still belongs to the caller; the
    // _new variants used for the other fields take over the value they are given.
    if (params) json_object_set(e, "params", params);
    emit(e);
}

void Trace::incoming(const std::string& text) {
    if (!out_) return;
    json_t* e = begin("incoming");
    // The length is passed along, so a zero byte inside the text does not cut it short.
    json_object_set_new(e, "text", json_stringn(text.data(), text.size()));
    emit(e);
}

void Trace::sound(const char* kind, const std::string& file, json_t* details) {
    if (!out_) return;
    json_t* e = begin("sound");
    json_object_set_new(e, "kind", json_string(kind));
    if (!file.empty()) json_object_set_new(e, "file", json_string(file.c_str()));
    // Merges the entries into the event itself; a key already present, such as kind or file, is
    // overwritten. The caller keeps details.
    if (details) json_object_update(e, details);
    emit(e);
}

void Trace::url(const std::string& url) {
    if (!out_) return;
    json_t* e = begin("url");
    json_object_set_new(e, "url", json_stringn(url.data(), url.size()));
    emit(e);
}

void Trace::setting(const std::string& key, const std::string& value) {
    if (!out_) return;
    json_t* e = begin("setting");
    json_object_set_new(e, "key", json_stringn(key.data(), key.size()));
    json_object_set_new(e, "value", json_stringn(value.data(), value.size()));
    emit(e);
}

void Trace::log(const std::string& level, const std::string& line) {
    if (!out_) return;
    json_t* e = begin("log");
    json_object_set_new(e, "level", json_string(level.c_str()));
    json_object_set_new(e, "line", json_stringn(line.data(), line.size()));
    emit(e);
}

void Trace::capture(bool ok, const std::string& path) {
    if (!out_) return;
    json_t* e = begin("capture");
    json_object_set_new(e, "ok", json_boolean(ok));
    json_object_set_new(e, "path", json_string(path.c_str()));
    emit(e);
}

void Trace::exit(int code) {
    if (!out_) return;
    json_t* e = begin("exit");
    json_object_set_new(e, "code", json_integer(code));
    emit(e);
}

}  // namespace host
