#pragma once
// Reference-counted value objects: strings, numbers, booleans, arrays and dictionaries.
//
// Sections: String · Integer · Double · Bool · Array · Dictionary
//
// These are the engine's loosely typed containers, used where data crosses a boundary (the
// host message bridge, callbacks that take a data pointer). Each is a Ref like every engine
// object: `create()` returns it autoreleased, containers retain what they hold. Find out what
// a `Ref*` holds with `dynamic_cast` (`dynamic_cast<const eng::String*>(value)`).
//
// Like every Ref, they are made and released on the main thread (the autorelease pool is the
// main thread's); a finished value may be read from any thread while nobody changes it.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// ---- String ---------------------------------------------------------------------------------
class String : public Ref {
public:
    /// A string holding `text` (UTF-8 bytes, any content).
    static String* create(const std::string& text);
    bool init(const std::string& text);
    const std::string& getString() const { return text_; }

private:
    std::string text_;
};

// ---- Integer --------------------------------------------------------------------------------
class Integer : public Ref {
public:
    static Integer* create(int value);
    bool init(int value);
    int getValue() const { return value_; }

private:
    int value_ = 0;
};

// ---- Double ---------------------------------------------------------------------------------
class Double : public Ref {
public:
    static Double* create(double value);
    bool init(double value);
    double getValue() const { return value_; }

private:
    double value_ = 0;
};

// ---- Bool -----------------------------------------------------------------------------------
class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool init(bool value);
    bool getValue() const { return value_; }

private:
    bool value_ = false;
};

// ---- Array ----------------------------------------------------------------------------------
/// An ordered list of values, each retained. Null entries are refused.
class Array : public Ref {
public:
    static Array* create();
    bool init() { return true; }
    /// Append `value` (retained); a null value is ignored.
    void addObject(Ref* value);
    /// Number of elements.
    size_t count() const { return items_.size(); }
    /// The element at `index`, or null past the end.
    Ref* getObjectAtIndex(size_t index) const;

private:
    std::vector<RefPtr<Ref>> items_;
};

// ---- Dictionary -----------------------------------------------------------------------------
/// Values under string keys, in the order the keys were first set. Each value is retained.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    bool init() { return true; }
    /// Set `key` to `value` (retained); an existing key keeps its place. A null value removes the key.
    void setObject(Ref* value, const std::string& key);
    /// The value under `key`, or null.
    Ref* objectForKey(const std::string& key) const;
    /// The text of a String value under `key`, or `fallback` when absent or not a string.
    std::string stringForKey(const std::string& key, const std::string& fallback = "") const;
    void removeObjectForKey(const std::string& key);
    size_t count() const { return entries_.size(); }
    /// The entries in key order of first insertion.
    const std::vector<std::pair<std::string, RefPtr<Ref>>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, RefPtr<Ref>>> entries_;
};

}  // namespace eng
