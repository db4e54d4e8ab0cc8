#pragma once
// Every stored setting of the game: its key, its type and the default a read returns.
//
// Sections: key types · the keys · reading and writing · lookup by name
//
// The stored settings are the game's shared global state (the scene touch gate, the banner
// the host reported, the promotion feed) as well as its preferences. This header is the only
// place a key is spelled: code reads and writes through the constants below,
//     if (settings::get(settings::scaleY)) { int height = settings::get(settings::adData); }
//     settings::set(settings::touchState, false);
// so a key cannot be mistyped and always carries its type and default. The names are the
// on-disk contract with earlier runs and are kept exactly as written, misspellings included
// ("rulesMetaResponce", "laodingImages").
//
// Any thread may read and write (the store is thread-safe); in practice only the host
// message handler writes from another thread ("adData", "scaleY").
#include <array>
#include <string>

namespace settings {

// ---- key types ------------------------------------------------------------------------------
enum class Type { Bool, Integer, String };

struct BoolKey {
    const char* name;
    bool fallback;  ///< returned when the key has never been written
};
struct IntKey {
    const char* name;
    int fallback;
};
struct StringKey {
    const char* name;
    const char* fallback;
};

// ---- the keys -------------------------------------------------------------------------------
// Scene flow and sound.
inline constexpr BoolKey touchState{"touchState", true};    ///< scene touch gate: false = taps ignored
inline constexpr BoolKey soundState{"soundState", false};   ///< background music audible
inline constexpr BoolKey effectState{"effectState", false};  ///< effects flag (read, no effect on playback)
inline constexpr BoolKey firstStart{"firstStart", false};    ///< written at launch, never read
inline constexpr BoolKey isAdLoaded{"isAdLoaded", false};    ///< reset at start-up, never read by the game

// The banner the host reported (written by the host message handler).
inline constexpr BoolKey scaleY{"scaleY", false};              ///< the host has reported a banner
inline constexpr IntKey adData{"adData", 0};                   ///< banner height in device pixels
inline constexpr BoolKey bannerAllowed{"bannerAllowed", false};  ///< banners may be requested (after the main menu)

// Numbers for the host from the promotion rules; never read by the game.
inline constexpr IntKey useCase{"useCase", 0};
inline constexpr IntKey load{"load", 0};
inline constexpr IntKey show{"show", 0};

// Overlays of the main menu and the activity scenes.
inline constexpr BoolKey isOnLoading{"isOnLoading", false};  ///< a loading overlay covers the scene
inline constexpr BoolKey isAdShowing{"isAdShowing", false};  ///< the promotion panel covers the main menu
inline constexpr BoolKey isOnMain{"isOnMain", false};        ///< the main menu has been entered

// Promotion feed: texts, image paths and presence flags ("NULL" marks an absent text or path).
inline constexpr StringKey rulesMetaResponce{"rulesMetaResponce", "NULL"};
inline constexpr StringKey rulesExitMetaResponce{"rulesExitMetaResponce", ""};
inline constexpr StringKey adImagePath{"adImagePath", "NULL"};
inline constexpr StringKey newImagePath{"newImagePath", "NULL"};
inline constexpr StringKey exitImagePath{"exitImagePath", "NULL"};
inline constexpr BoolKey laodingImages{"laodingImages", false};  ///< written by the splash, never read
inline constexpr BoolKey downloadAdImageComplete{"downloadAdImageComplete", false};
inline constexpr BoolKey downloadThumbImageComplete{"downloadThumbImageComplete", false};
inline constexpr BoolKey downloadExitImageComplete{"downloadExitImageComplete", false};

// Configuration: addresses that belong to whoever ships the game. Set them in the settings
// file; nothing in the game writes them.
inline constexpr StringKey feedEndpoint{"feedEndpoint", ""};                  ///< promotion feed probe address (none)
// The links out (game/frame/Links.h): every "rate us" of the game opens the store page of
// "ownStoreId"; "more games" opens "moreGamesUrl" (a store page or an http(s) address).
// Files of earlier builds may still hold "rateUsUrl" and "makerStorePage": they load, and
// nothing reads them.
inline constexpr StringKey ownStoreId{"ownStoreId", "com.salon.makeover"};  ///< the game's own store id
inline constexpr StringKey moreGamesUrl{"moreGamesUrl", "https://salon-studio.example/games"};  ///< the maker's page
/// The game's page on the other platform's store (girl 2's rate popup).
inline constexpr StringKey otherStorePage{"otherStorePage", "https://apps.apple.com/app/id0000000000"};
// Off: links open at once. On (a family build; `salon --parental-gate`): every link out first
// asks a grown-up (game/frame/ParentalGate.h).
inline constexpr BoolKey parentalGate{"parentalGate", false};
// Off: every activity starts from the girl as her scene file has her. On (`salon --carry-look`,
// `make play`): the hairstyle and the make-up she was given stay on her in the later
// activities and in the photo, for the rest of the run (game/frame/Look.h).
inline constexpr BoolKey carryLook{"carryLook", false};

// ---- reading and writing --------------------------------------------------------------------
/// The stored value, or the key's default when it has never been written.
bool get(BoolKey key);
int get(IntKey key);
std::string get(StringKey key);
/// Store one value; later reads anywhere see it at once.
void set(BoolKey key, bool value);
void set(IntKey key, int value);
void set(StringKey key, const std::string& value);

// ---- lookup by name -------------------------------------------------------------------------
/// One row of the table, for code that meets keys as text (scripts, traces).
struct Entry {
    const char* name;
    Type type;
    bool boolFallback;
    int intFallback;
    const char* stringFallback;
};

constexpr Entry entry(BoolKey k) { return {k.name, Type::Bool, k.fallback, 0, ""}; }
constexpr Entry entry(IntKey k) { return {k.name, Type::Integer, false, k.fallback, ""}; }
constexpr Entry entry(StringKey k) { return {k.name, Type::String, false, 0, k.fallback}; }

/// Every key of the game.
inline constexpr std::array kAll{
    entry(touchState),
    entry(soundState),
    entry(effectState),
    entry(firstStart),
    entry(isAdLoaded),
    entry(scaleY),
    entry(adData),
    entry(bannerAllowed),
    entry(useCase),
    entry(load),
    entry(show),
    entry(isOnLoading),
    entry(isAdShowing),
    entry(isOnMain),
    entry(rulesMetaResponce),
    entry(rulesExitMetaResponce),
    entry(adImagePath),
    entry(newImagePath),
    entry(exitImagePath),
    entry(laodingImages),
    entry(downloadAdImageComplete),
    entry(downloadThumbImageComplete),
    entry(downloadExitImageComplete),
    entry(feedEndpoint),
    entry(ownStoreId),
    entry(moreGamesUrl),
    entry(otherStorePage),
    entry(parentalGate),
    entry(carryLook),
};

/// The row of the key called `name`, or null for a name the game does not use.
const Entry* find(const std::string& name);
/// The stored value of `name` as text ("true"/"false", decimal, or the string), with the
/// key's default when unwritten; "" for an unknown name.
std::string getAsText(const std::string& name);

}  // namespace settings
