#pragma once
// Every link the game opens outside itself goes through openLink(): the rate buttons (main
// menu, exit dialog, the activities' rate popups), "more games", the promotion icons.
//
// Only two kinds of link leave the game:
//   - the store page of an application id: "com.maker.app", or already built as
//     "market://details?id=com.maker.app";
//   - an http or https address (the scheme in any case) whose host is a public name: two or
//     more labels of 1 to 63 letters, digits and inner hyphens, the last of letters only (so
//     no numeric address such as "127.1", "0x7f.1" or "10.0.0.1"), no "xn--" label, and no
//     name of the device or its local network ("localhost", "local", "internal", "arpa");
//     no user part; a port, if any, of 1 to 65535; after the host only the characters of an
//     address and no control character written as "%00".."%1f" or "%7f".
// Anything else is refused with a warning and nothing is opened: a text starting with "-"
// (which a desktop opener would read as an option), "javascript:", "file:", "intent:", other
// schemes, spaces, quotes (" and '), angle brackets, backslashes or control characters, and
// any link over 2048 characters. Settings and promotion texts come from outside the game, so
// they never reach the platform's opener unchecked.
//
// The rate popups to come call rateThisGame(); a link of their own goes to openLink().
#include <string>

namespace links {

/// True for an application id: dot-separated segments (at least two) of letters, digits and
/// underscores, each starting with a letter ("com.maker.app").
bool isApplicationId(const std::string& id);
/// "market://details?id=" + `id` for an application id, else "".
std::string storePage(const std::string& id);
/// True for an http(s) address with a public host name, an optional port of 1..65535, then
/// only characters an address may carry (the rules above).
bool isWebAddress(const std::string& address);
/// The link the platform is handed for `link` (an id becomes its store page), or "" when
/// `link` is not one the game opens.
std::string openableForm(const std::string& link);

/// Open `link` through the platform's open-URL service; false when refused (with a warning)
/// or when the platform could not open it. With the setting "parentalGate" on, the link is
/// handed to the parental gate instead (game/frame/ParentalGate.h), with the platform's opener
/// to call once a grown-up passes; false then, as nothing has opened yet.
bool openLink(const std::string& link);
/// Open the store page of the game's own id (the setting "ownStoreId", an application id):
/// every "rate us" of the game.
bool rateThisGame();
/// Open the maker's page (the setting "moreGamesUrl"): "more games".
bool openMakerPage();

}  // namespace links
