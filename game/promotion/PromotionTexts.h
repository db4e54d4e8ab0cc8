#pragma once
// The two promotion texts kept in the settings and their parsers, shared by the exit dialog
// and the main menu's promotion panel.
//
// Rules text ("rulesMetaResponce"): up to nine "|"-separated fields "name=value"; the value
// is the text after the field's last "=".
//     pp=on|pf=off|uc=2|ld=5|sh=1|ids=a.b,c.d,e.f,g.h|x=0|promo=com.maker.app|y=0
// Exit rules text ("rulesExitMetaResponce"): four store ids and an image address.
//     <ids>com.a.one,com.a.two,com.a.three,com.a.four</ids><img>http://host/sheet.png</img>
// Inputs beyond the limits (more fields, pieces, "=" or commas) are cut at the limit; nothing
// is ever read past the end of the text.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace promotion {

/// Split by `delimiter` as the feed's texts are split: each piece is the text before the next
/// delimiter, the rest after the last one is the final piece. At most `maxPieces` pieces: the
/// text from the last kept delimiter on is dropped.
std::vector<std::string> split(const std::string& text, const std::string& delimiter, size_t maxPieces);

/// What a rules text says.
struct Rules {
    bool privacyButton = false;  ///< field 1 is exactly "on"
    bool policyFirst = false;    ///< field 2 is exactly "on"
    std::optional<int> useCase, load, show;  ///< fields 3..5 when they are decimal integers
    std::array<std::string, 4> newAppIds;    ///< field 6: ids of the new-apps sheet's cells 1..4
    std::string promotedAppId;               ///< field 8
};

/// What an exit rules text says.
struct ExitRules {
    std::array<std::string, 4> appIds;  ///< ids of the exit sheet's cells 1..4
    std::string imageAddress;           ///< kept, not used
};

inline constexpr size_t kMaxRulesFields = 9;
inline constexpr size_t kMaxEqualsPerField = 2;
inline constexpr size_t kMaxIdCommas = 3;
inline constexpr size_t kMaxExitPieces = 9;

Rules parseRules(const std::string& text);
ExitRules parseExitRules(const std::string& text);

/// True when `id` has the form of an application id: dot-separated segments (at least two) of
/// letters, digits and underscores, each starting with a letter.
bool isStoreId(const std::string& id);
/// The store page of `id` ("market://details?id=" + id), or "" (and a debug line) when `id`
/// is not an application id: text from the feed never reaches a URL unchecked.
std::string storePageUrl(const std::string& id);
/// `stored` when it names an existing regular file inside the writable folder, else "NULL".
std::string usableImagePath(const std::string& stored);

}  // namespace promotion
