/*
 * Implements the boxed values and the two containers. Each create goes through createObject, which
 * runs init and autoreleases the result, so a caller that keeps it must retain it or put it in a
 * container. Dictionary searches its entries linearly, which keeps insertion order at a cost that
 * grows with the key count.
 */
#include "engine/base/Value.h"

#include <algorithm>

namespace eng {

String* String::create(const std::string& text) { return createObject<String>(text); }
bool String::init(const std::string& text) {
    text_ = text;
    return true;
}

Integer* Integer::create(int value) { return createObject<Integer>(value); }
bool Integer::init(int value) {
    value_ = value;
    return true;
}

Double* Double::create(double value) { return createObject<Double>(value); }
bool Double::init(double value) {
    value_ = value;
    return true;
}

Bool* Bool::create(bool value) { return createObject<Bool>(value); }
bool Bool::init(bool value) {
    value_ = value;
    return true;
}

Array* Array::create() { return createObject<Array>(); }

void Array::addObject(Ref* value) {
    if (!value) return;
    items_.emplace_back(value);
}

Ref* Array::getObjectAtIndex(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

Dictionary* Dictionary::create() { return createObject<Dictionary>(); }

void Dictionary::setObject(Ref* value, const std::string& key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    for (auto& entry : entries_) {
        if (entry.first == key) {
            // The new value is retained before the old one is released, so setting the same object
            // again never drops its count to zero.
            entry.second = RefPtr<Ref>(value);
            return;
        }
    }
    entries_.emplace_back(key, RefPtr<Ref>(value));
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return entry.second.get();
    }
    return nullptr;
}

std::string Dictionary::stringForKey(const std::string& key, const std::string& fallback) const {
    // The cast gives null for a missing key as well as for another type, so both end in the
    // fallback.
    const auto* text = dynamic_cast<const String*>(objectForKey(key));
    return text ? text->getString() : fallback;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& entry) { return entry.first == key; }),
                   entries_.end());
}

}  // namespace eng
