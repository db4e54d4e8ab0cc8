#pragma once
// Reads XML property lists (<plist><dict>...</dict></plist>) with libxml2 into a small value
// tree. Only what our files use: dict, array, string, real, integer, true, false.
//
// The reader never fetches anything (no network, no external DTD) and refuses entity
// references, so a file can neither reach outside itself nor grow when read.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct PlistEntry;

struct PlistValue {
    enum class Type { String, Real, Integer, Bool, Array, Dict };
    Type type = Type::String;
    std::string text;
    double number = 0;  // real and integer
    bool flag = false;
    std::vector<PlistValue> items;                            // array
    std::vector<PlistEntry> entries;                          // dict, in file order
    int line = 0;                                             // where the value starts

    bool isNumber() const { return type == Type::Real || type == Type::Integer; }
    /// The entry `key` of a dict, or null.
    const PlistValue* find(const std::string& key) const;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

/// How deep arrays and dicts may nest.
inline constexpr int kMaxPlistDepth = 32;

/// Parse a property list from memory into `out` (its top dict). On failure returns false with
/// `error` = "<name>: line N: what" (the name stands for the file in messages).
bool readPlist(const char* data, size_t size, const std::string& name, PlistValue& out, std::string& error);
/// Sets the XML parser's shared state up; call on the main thread before reading on another.
void prepareReadingOnThreads();

}  // namespace eng
