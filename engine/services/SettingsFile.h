#pragma once
// The settings file format: one JSON object whose members are the settings.
//
//   { "music": true, "bestScore": 1200, "lastGirl": "g2" }
//
// A member's JSON type is the setting's type: true/false is a bool, an integer is an int, a
// string is a string. Members of any other type (reals, null, arrays, objects, integers out
// of int range) are not ours: they are skipped and named, the rest of the file still loads.
// A file that is not a JSON object as a whole is damaged.
#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// One stored value; the alternative held is the type it was written with.
using SettingValue = std::variant<bool, int, std::string>;
/// Every setting by key; ordered, so the file is written in a stable order.
using SettingsMap = std::map<std::string, SettingValue>;

/// Parse a settings file's bytes into `out` (cleared first). False when the bytes are not a
/// JSON object, with `error` saying where ("line 1, column 5: unexpected token ..."). Keys of
/// members that were skipped are appended to `skipped`.
bool parseSettings(const char* data, size_t size, SettingsMap& out, std::string& error,
                   std::vector<std::string>& skipped);

/// The file's bytes for `values`: indented JSON, keys sorted, a newline at the end.
std::string serializeSettings(const SettingsMap& values);

/// The value as the trace and scripts write it: "true", "false", a decimal number, or the text.
std::string settingText(const SettingValue& value);

/// True when `text` is well-formed UTF-8 (no overlongs, surrogates or code points past
/// U+10FFFF): the only text a JSON file can hold.
bool isValidUtf8(const std::string& text);

}  // namespace eng
