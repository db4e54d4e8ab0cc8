/*
 * Reads and writes settings through the engine's user-default store, each typed read passing its
 * key's own fallback along, and serves callers that hold only a name by looking up its row in kAll
 * first.
 */
#include "game/frame/SettingsKeys.h"

#include "engine/services/UserDefault.h"

namespace settings {

bool get(BoolKey key) { return eng::UserDefault::getInstance()->getBoolForKey(key.name, key.fallback); }
int get(IntKey key) { return eng::UserDefault::getInstance()->getIntegerForKey(key.name, key.fallback); }
std::string get(StringKey key) {
    return eng::UserDefault::getInstance()->getStringForKey(key.name, key.fallback);
}

void set(BoolKey key, bool value) { eng::UserDefault::getInstance()->setBoolForKey(key.name, value); }
void set(IntKey key, int value) { eng::UserDefault::getInstance()->setIntegerForKey(key.name, value); }
void set(StringKey key, const std::string& value) {
    eng::UserDefault::getInstance()->setStringForKey(key.name, value);
}

const Entry* find(const std::string& name) {
    for (const Entry& e : kAll) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

std::string getAsText(const std::string& name) {
    const Entry* e = find(name);
    // A string setting may itself hold "", so only find() tells an unknown name apart.
    if (!e) return "";
    switch (e->type) {
        // The row is turned back into a typed key, so text reads share the typed fallback:
        // "adData" never written gives "0".
        case Type::Bool: return get(BoolKey{e->name, e->boolFallback}) ? "true" : "false";
        case Type::Integer: return std::to_string(get(IntKey{e->name, e->intFallback}));
        case Type::String: return get(StringKey{e->name, e->stringFallback});
    }
    return "";
}

}  // namespace settings
