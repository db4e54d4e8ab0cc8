/*
 * Writes events as they happen, one JSON object per line, to a file or to standard output. Each
 * event method builds its object with begin, which stamps the game time and frame, adds its own
 * fields and hands it to emit, which writes and releases it. While no output is open the event
 * methods return before building anything. Text from outside goes through traceText, because
 * Jansson refuses strings that are not valid UTF-8.
 */
#include "host/record/Trace.h"

#include <jansson.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Director.h"

namespace host {

namespace {
// Game time is a whole number of 1/60 s frames; six digits show it exactly enough and keep
// the text the same on every machine.
constexpr int kTimeDigits = 6;

/// Length of the valid UTF-8 sequence at `s[i]`, 0 when the byte there starts none.
size_t utf8SequenceAt(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned min = 0;
    // The lead byte sets the length n, and min is the smallest code point that needs that many
    // bytes.
    if ((c & 0xE0) == 0xC0) { n = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // inside the string.
    if (i + n > s.size()) return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 this gives 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    unsigned code = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Codes below min are overlong forms: C0 AF decodes to 0x2F, which fits in one byte, so it is
    // rejected. Accepting them would make Jansson refuse the escaped text as well.
    return code < min || code > 0x10FFFF || surrogate ? 0 : n;
}

}  // namespace

json_t* traceText(const std::string& text) {
    // Valid text takes this way out unchanged; json_stringn returns null only when it cannot make
    // the string.
    if (json_t* plain = json_stringn(text.data(), text.size())) return plain;
    // Not UTF-8: each byte outside a valid sequence becomes the text "\xHH",
    // so what the host sent is still there to read.
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8SequenceAt(text, i);
        if (n == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
            escaped += hex;
            // Moves on by a single byte, so a valid character right after a bad byte is still
            // recognised.
            ++i;
        } else {
            escaped.append(text, i, n);
            i += n;
        }
    }
    return json_stringn(escaped.data(), escaped.size());
}

bool Trace::open(const std::string& path) {
    close();
    if (path.empty()) return true;
    if (path == "-") {
        out_ = stdout;
        // Standard output is borrowed: close flushes it but leaves it open for the rest of the
        // process.
        ownsFile_ = false;
        return true;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void Trace::close() {
    if (out_ && ownsFile_) std::fclose(out_);
    else if (out_) std::fflush(out_);
    out_ = nullptr;
    ownsFile_ = false;
}

json_t* Trace::begin(const char* kind) const {
    eng::Director* d = eng::Director::getInstance();
    json_t* e = json_object();
    // Rounded to microseconds, so frame 1 at 1/60 s reads 0.016667.
    const double t = std::round(d->getTotalTime() * 1e6) / 1e6;
    json_object_set_new(e, "t", json_real(t));
    json_object_set_new(e, "frame", json_integer(static_cast<json_int_t>(d->getTotalFrames())));
    json_object_set_new(e, "event", json_string(kind));
    return e;
}

void Trace::emit(json_t* event) {
    if (out_) {
        // The precision counts significant digits: ten leave six decimals for times up to four
        // digits of whole seconds, such as 1234.016667.
        if (char* text = json_dumps(event, JSON_COMPACT | JSON_ENSURE_ASCII | JSON_REAL_PRECISION(kTimeDigits + 4))) {
            std::fputs(text, out_);
            std::fputc('\n', out_);
            // A line is there as soon as it happened: other programs follow the trace live.
            std::fflush(out_);
            std::free(text);
        }
    }
    // The event is released even when nothing was written, so callers must not use it after this
    // call.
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
    // Adds a reference of its own, unlike the _new calls, so the caller still owns params and must
    // release it.
    if (params) json_object_set(e, "params", params);
    emit(e);
}

void Trace::incoming(const std::string& text) {
    if (!out_) return;
    json_t* e = begin("incoming");
    json_object_set_new(e, "text", traceText(text));
    emit(e);
}

void Trace::sound(const char* kind, const std::string& file, json_t* details) {
    if (!out_) return;
    json_t* e = begin("sound");
    json_object_set_new(e, "kind", json_string(kind));
    if (!file.empty()) json_object_set_new(e, "file", traceText(file));
    // Copies the entries of details into the event, replacing fields of the same name; the caller
    // keeps its object.
    if (details) json_object_update(e, details);
    emit(e);
}

void Trace::url(const std::string& url) {
    if (!out_) return;
    json_t* e = begin("url");
    json_object_set_new(e, "url", traceText(url));
    emit(e);
}

void Trace::setting(const std::string& key, const std::string& value) {
    if (!out_) return;
    json_t* e = begin("setting");
    json_object_set_new(e, "key", traceText(key));
    json_object_set_new(e, "value", traceText(value));
    emit(e);
}

void Trace::log(const std::string& level, const std::string& line) {
    if (!out_) return;
    json_t* e = begin("log");
    json_object_set_new(e, "level", json_string(level.c_str()));
    json_object_set_new(e, "line", traceText(line));
    emit(e);
}

void Trace::capture(bool ok, const std::string& path) {
    if (!out_) return;
    json_t* e = begin("capture");
    json_object_set_new(e, "ok", json_boolean(ok));
    json_object_set_new(e, "path", traceText(path));
    emit(e);
}

// Only records the code; it neither ends the process nor closes the trace.
void Trace::exit(int code) {
    if (!out_) return;
    json_t* e = begin("exit");
    json_object_set_new(e, "code", json_integer(code));
    emit(e);
}

}  // namespace host
