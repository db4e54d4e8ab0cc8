#pragma once
// The native end of the host message bridge: incoming messages, the callback registry and the
// conversions between engine values and JSON.
//
// Sections: incoming messages · callback registry · value conversion
//
// Messages in both directions are one JSON object each:
//     {"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}}
// with "calling_method_params" absent when a message has no parameters. Outgoing messages are
// sent with SendMessageWithParams (SendMessageWithParams.h).
//
// Threads: the registry is main-thread only. Incoming messages are handled on the host's
// calling thread and touch no scene object: the one message acted on ("returnFromBanner")
// only writes stored settings, which the scenes read the next time they lay themselves out.
// Incoming messages are not delivered to registered callbacks.
#include <string>
#include <vector>

#include "game/bridge/NDKCallbackNode.h"

struct json_t;

namespace eng {
class Ref;
}

class NDKHelper {
public:
    // ---- incoming messages ------------------------------------------------------------------
    /// Parse one message text from the host and handle it. Text that is not JSON is reported
    /// on stderr as "error: on line N: TEXT" and otherwise ignored. Any thread.
    static void HandleIncomingText(const std::string& json);
    /// Act on one message: `nameValue` and `paramsValue` are the envelope's members, either
    /// may be null. "returnFromBanner" with a "bundleid" string stores the banner height in
    /// "adData" (decimal text read like atoi, saturating at the int range) and "scaleY" = true.
    static void HandleMessage(json_t* nameValue, json_t* paramsValue);

    // ---- callback registry (main thread) ----------------------------------------------------
    /// Append an entry. Callers first remove their group, so each group holds at most one entry.
    static void AddSelector(const std::string& group, const std::string& name, NDKSelector selector,
                            eng::Node* target);
    /// Remove every entry of `group`.
    static void RemoveSelectorsInGroup(const std::string& group);
    /// Remove entry `index` by moving the last entry into its place (order is not kept).
    static void RemoveAtIndex(size_t index);
    /// The registry as it stands.
    static const std::vector<NDKCallbackNode>& GetSelectors();

    // ---- value conversion -------------------------------------------------------------------
    /// A new JSON value for an engine value: Dictionary to object, Array to array, String to
    /// string; anything else (null, numbers, booleans) gives null and is left out of its parent.
    static json_t* GetJsonFromObject(const eng::Ref* value);
    /// An autoreleased engine value for a JSON value: object to Dictionary, array to Array,
    /// string to String, integer to its decimal String, real to a "%g" String, true/false to
    /// "1"/"0"; null for JSON null. Main thread (the values go to its autorelease pool).
    static eng::Ref* GetObjectFromJson(const json_t* value);

private:
    static std::vector<NDKCallbackNode>& registry();
};
