#pragma once
// The trace: every observable event of a run as one JSON object a line, each with the game
// time `t` (seconds) and the `frame`. Kinds: scene, host, incoming, sound, url, setting, log,
// capture, exit. The same script and seed give the same trace, byte for byte.
#include <cstdio>
#include <string>

struct json_t;

namespace host {

/// A JSON string of `text`; bytes that are not UTF-8 are kept as the text "\xHH" (never null).
json_t* traceText(const std::string& text);

class Trace {
public:
    /// Write to `path` ("-" = stdout; its folder is made); an empty path traces nothing.
    bool open(const std::string& path);
    void close();
    bool enabled() const { return out_ != nullptr; }
    ~Trace() { close(); }

    void scene(const std::string& name, const char* phase);
    void host(const std::string& name, json_t* params);  ///< params may be null (borrowed)
    void incoming(const std::string& text);
    void sound(const char* kind, const std::string& file, json_t* details);  ///< details borrowed, may be null
    void url(const std::string& url);
    void setting(const std::string& key, const std::string& value);
    void log(const std::string& level, const std::string& line);
    void capture(bool ok, const std::string& path);
    void exit(int code);

private:
    /// A new event object with t, frame and event set.
    json_t* begin(const char* kind) const;
    void emit(json_t* event);

    FILE* out_ = nullptr;
    bool ownsFile_ = false;
};

}  // namespace host
