/*
 * Carries a host message from text to two stored banner settings, and separately keeps the
 * callback entries and converts between engine values and JSON trees. HandleIncomingText owns the
 * parsed tree and lends its members to HandleMessage, which drops what it does not recognise and
 * passes the banner's text to storeBanner. The registry is a static vector without a lock, and the
 * message path does not touch it. Both converters call themselves for the members of containers.
 */
#include "game/bridge/NDKHelper.h"

#include <jansson.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/bridge/BannerMetrics.h"
#include "game/bridge/MessageNames.h"
#include "game/frame/SettingsKeys.h"

namespace {

/// The leading decimal integer of `text` the way atoi reads it (white space, a sign, digits;
/// 0 when there are none), but saturating at INT_MIN / INT_MAX instead of overflowing.
int readLeadingInt(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    // Steps past one sign at most, so "-12px" reads as -12 while "+-5" stops at the second sign
    // and gives 0.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long magnitude = 0;
    // The negative limit is one larger than INT_MAX, so it is negated as long long; negating
    // INT_MIN as an int would overflow.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Stopping here keeps the next multiplication in range however long the text is:
        // "99999999999" reaches 9999999999 at its tenth digit and becomes 2147483647.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Text without leading digits stores a height of 0 and still sets scaleY.
void storeBanner(const char* heightText) {
    const int height = readLeadingInt(heightText);
    settings::set(settings::adData, height);
    settings::set(settings::scaleY, true);

    // For the log only: scenes apply the banner when they next lay themselves out.
    const float bannerHeight = static_cast<float>(height);
    const int sceneHeight = deviceSceneHeight();
    eng::log(eng::LogLevel::Debug, "ad size form java %f", bannerHeight);
    eng::log(eng::LogLevel::Debug, "device scene height %d", sceneHeight);
    eng::log(eng::LogLevel::Debug, "scale of scene %f", bannerSceneScale(bannerHeight, sceneHeight));
    eng::log(eng::LogLevel::Debug, "breaked here");
}

}  // namespace

// ---- incoming messages ----------------------------------------------------------------------
void NDKHelper::HandleIncomingText(const std::string& json) {
    json_error_t error;
    // With no flags the parser accepts an object or an array at the root. An array has no members
    // to look up, so HandleMessage gets null for both and returns.
    json_t* root = json_loadb(json.data(), json.size(), 0, &error);
    if (!root) {
        // The parser's text quotes the bytes it stopped at, and those came from outside.
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, eng::escapedForLog(error.text).c_str());
        return;
    }
    // Both members are borrowed from the tree, so the message must be fully handled before the
    // tree is released.
    HandleMessage(json_object_get(root, message::kNameKey), json_object_get(root, message::kParamsKey));
    json_decref(root);
}

void NDKHelper::HandleMessage(json_t* nameValue, json_t* paramsValue) {
    if (!json_is_string(nameValue)) return;
    eng::log(eng::LogLevel::Debug, "in helper");

    if (std::strcmp(json_string_value(nameValue), message::kReturnFromBanner) != 0) return;
    const json_t* height = json_object_get(paramsValue, message::kBundleId);
    // One test covers absent parameters, a missing key and a value of another type: "100" is
    // stored, the number 100 is ignored.
    if (!json_is_string(height)) return;
    storeBanner(json_string_value(height));
}

// ---- callback registry ----------------------------------------------------------------------
std::vector<NDKCallbackNode>& NDKHelper::registry() {
    static std::vector<NDKCallbackNode> entries;
    return entries;
}

void NDKHelper::AddSelector(const std::string& group, const std::string& name, NDKSelector selector,
                            eng::Node* target) {
    registry().emplace_back(group, name, selector, target);
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& group) {
    auto& entries = registry();
    // RemoveAtIndex fills the hole with the last entry, which must be looked at in turn.
    for (size_t i = 0; i < entries.size();) {
        // With groups x, y, x, removing x first moves the last x into slot 0, then y replaces it
        // there, and only y remains.
        if (entries[i].getGroup() == group) {
            RemoveAtIndex(i);
        } else {
            ++i;
        }
    }
}

void NDKHelper::RemoveAtIndex(size_t index) {
    auto& entries = registry();
    // This also catches an empty registry, where back() and pop_back() would be undefined.
    if (index >= entries.size()) {
        eng::log(eng::LogLevel::Error, "NDKHelper: no selector at index %zu of %zu", index, entries.size());
        return;
    }
    if (index + 1 != entries.size()) entries[index] = entries.back();
    entries.pop_back();
}

const std::vector<NDKCallbackNode>& NDKHelper::GetSelectors() { return registry(); }

// ---- value conversion -----------------------------------------------------------------------
json_t* NDKHelper::GetJsonFromObject(const eng::Ref* value) {
    // A cast of null gives null, so a null value falls through all three tests to the final
    // return. The caller owns a reference to the result.
    if (const auto* dictionary = dynamic_cast<const eng::Dictionary*>(value)) {
        json_t* object = json_object();
        for (const auto& [key, member] : dictionary->entries()) {
            json_t* converted = GetJsonFromObject(member.get());
            // Takes the value's reference even when it fails (a key that is not UTF-8).
            if (converted) json_object_setn_new(object, key.data(), key.size(), converted);
        }
        return object;
    }
    if (const auto* array = dynamic_cast<const eng::Array*>(value)) {
        json_t* list = json_array();
        for (size_t i = 0; i < array->count(); ++i) {
            json_t* converted = GetJsonFromObject(array->getObjectAtIndex(i));
            // A skipped element leaves no gap, so the elements after it move down: "a", null, "b"
            // becomes a list of two.
            if (converted) json_array_append_new(list, converted);
        }
        return list;
    }
    if (const auto* text = dynamic_cast<const eng::String*>(value)) {
        const std::string& s = text->getString();
        // Passing the length keeps zero bytes inside the text.
        json_t* string = json_stringn(s.data(), s.size());
        if (!string) eng::log(eng::LogLevel::Error, "NDKHelper: left out a string that is not UTF-8");
        return string;
    }
    return nullptr;
}

// Types are not kept on a round trip: the JSON number 5 and true become the Strings "5" and "1",
// which GetJsonFromObject writes back as JSON strings.
eng::Ref* NDKHelper::GetObjectFromJson(const json_t* value) {
    if (!value) return nullptr;
    switch (json_typeof(value)) {
        case JSON_OBJECT: {
            eng::Dictionary* dictionary = eng::Dictionary::create();
            const char* key;
            size_t keyLength;
            json_t* member;
            json_object_keylen_foreach(const_cast<json_t*>(value), key, keyLength, member) {
                dictionary->setObject(GetObjectFromJson(member), std::string(key, keyLength));
            }
            return dictionary;
        }
        case JSON_ARRAY: {
            eng::Array* array = eng::Array::create();
            size_t index;
            json_t* element;
            json_array_foreach(value, index, element) { array->addObject(GetObjectFromJson(element)); }
            return array;
        }
        case JSON_STRING:
            return eng::String::create(std::string(json_string_value(value), json_string_length(value)));
        case JSON_INTEGER:
            return eng::String::create(std::to_string(json_integer_value(value)));
        case JSON_REAL: {
            char digits[32];
            // "%g" keeps six significant digits, so 1234567.0 becomes "1.23457e+06"; its longest
            // output fits the buffer easily.
            std::snprintf(digits, sizeof digits, "%g", json_real_value(value));
            return eng::String::create(digits);
        }
        case JSON_TRUE: return eng::String::create("1");
        case JSON_FALSE: return eng::String::create("0");
        case JSON_NULL: return nullptr;
    }
    return nullptr;
}
