/*
 * Converts between the bytes of a settings file and a map of typed values, using jansson for the
 * JSON. Parsing separates damage to the file as a whole, which fails, from a member that does not
 * fit, which is left out and named. Serializing skips jansson's own UTF-8 checks and relies on
 * isValidUtf8() having been applied to keys and strings before they entered the map.
 */
#include "engine/services/SettingsFile.h"

#include <jansson.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace eng {
namespace {

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Reads back anything serializeSettings() writes: NUL inside strings is legal JSON ("\u0000").
constexpr size_t kLoadFlags = JSON_DECODE_ANY | JSON_ALLOW_NUL;
constexpr size_t kDumpFlags = JSON_INDENT(2) | JSON_SORT_KEYS;

}  // namespace

// Decodes one code point per round: the lead byte gives the number of continuation bytes and the
// top bits, and each continuation byte adds six bits. For E2 82 AC, cp goes 2, 130, 8364 (U+20AC),
// which passes the range check. Empty text is valid.
bool isValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;  // a continuation byte first, an overlong lead (C0, C1) or past F4
        }
        // The sequence must fit in the bytes left, or the loop below would read past the end: E2
        // 82 alone has n - i = 2 and extra = 2, so it is refused.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const uint32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        // The lead byte cannot rule out every bad form: E0 80 80 decodes to 0, below the 0x800
        // that three bytes must reach, and ED A0 80 gives the surrogate D800.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool parseSettings(const char* data, size_t size, SettingsMap& out, std::string& error,
                   std::vector<std::string>& skipped) {
    out.clear();
    // The parser's own words for no bytes at all are "wrong arguments" at line -1.
    if (size == 0) {
        error = "empty file";
        return false;
    }
    json_error_t jerr;
    JsonPtr root(json_loadb(data, size, kLoadFlags, &jerr));
    if (!root) {
        error = "line " + std::to_string(jerr.line) + ", column " + std::to_string(jerr.column) +
                ": " + jerr.text;
        return false;
    }
    if (!json_is_object(root.get())) {
        error = "the top level is not an object";
        return false;
    }
    const char* rawKey;
    size_t keyLen;
    json_t* value;
    json_object_keylen_foreach(root.get(), rawKey, keyLen, value) {
        std::string key(rawKey, keyLen);
        // store() refuses keys holding NUL, so one found in a file is not let in here either.
        if (key.find('\0') != std::string::npos) {
            skipped.push_back(key);
            continue;
        }
        if (json_is_boolean(value)) {
            // The range is tested on jansson's wider integer before the cast, so 3000000000 is
            // skipped rather than wrapped. 1200.0 is a real to the parser and is skipped too.
            out[key] = json_is_true(value);
        } else if (json_is_integer(value) && json_integer_value(value) >= INT_MIN &&
                   json_integer_value(value) <= INT_MAX) {
            out[key] = static_cast<int>(json_integer_value(value));
        } else if (json_is_string(value)) {
            // The explicit length keeps text after an embedded NUL, which a plain C string would
            // cut off.
            out[key] = std::string(json_string_value(value), json_string_length(value));
        } else {
            skipped.push_back(key);
        }
    }
    return true;
}

std::string serializeSettings(const SettingsMap& values) {
    JsonPtr root(json_object());
    for (const auto& [key, value] : values) {
        json_t* j = nullptr;
        if (const bool* b = std::get_if<bool>(&value))
            j = json_boolean(*b);
        else if (const int* i = std::get_if<int>(&value))
            j = json_integer(*i);
        else {
            const std::string& s = std::get<std::string>(value);
            j = json_stringn_nocheck(s.data(), s.size());
        }
        // Keys and strings were checked for UTF-8 when they were set or loaded.
        json_object_setn_new_nocheck(root.get(), key.data(), key.size(), j);
    }
    char* text = json_dumps(root.get(), kDumpFlags);
    if (!text) return "{}\n";
    std::string bytes(text);
    // json_dumps() hands over a malloc'd buffer, so it is released with free(), after the copy is
    // made.
    std::free(text);
    bytes += '\n';
    return bytes;
}

std::string settingText(const SettingValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

}  // namespace eng
