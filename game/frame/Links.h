#pragma once
// Every link the game opens outside itself goes through openLink(): the rate buttons (main
// menu, exit dialog, the activities' rate popups), "more games", the promotion icons.
//
// Only two kinds of link leave the game:
//   - the store page of an application id: "com.maker.app", or already built as
//     "market://details?id=com.maker.app";
//   - an http or https address with a plain host name.
// Anything else is refused with a warning and nothing is opened: a text starting with "-"
// (which a desktop opener would read as an option), "javascript:", "file:", "intent:", other
// schemes, spaces, quotes or control characters. Settings and promotion texts come from
// outside the game, so they never reach the platform's opener unchecked.
//
// The rate popups to come call rateThisGame(); a link of their own goes to openLink().
#include <string>

namespace links {

/// True for an application id: dot-separated segments (at least two) of letters, digits and
/// underscores, each starting with a letter ("com.maker.app").
bool isApplicationId(const std::string& id);
/// "market://details?id=" + `id` for an application id, else "".
std::string storePage(const std::string& id);
/// True for an http(s) address: scheme, a host of letters, digits, dots and hyphens (no user
/// part), an optional port, then only characters an address may carry.
bool isWebAddress(const std::string& address);
/// The link the platform is handed for `link` (an id becomes its store page), or "" when
/// `link` is not one the game opens.
std::string openableForm(const std::string& link);

/// Open `link` through the platform's open-URL service; false when refused (with a warning)
/// or when the platform could not open it. With the setting "parentalGate" on, the link is
/// handed to the parental gate instead (game/frame/ParentalGate.h), which opens it once a
/// grown-up passes; false then, as nothing has opened yet.
bool openLink(const std::string& link);
/// Open the store page of the game's own id (the setting "ownStoreId", an application id):
/// every "rate us" of the game.
bool rateThisGame();
/// Open the maker's page (the setting "moreGamesUrl"): "more games".
bool openMakerPage();

}  // namespace links
