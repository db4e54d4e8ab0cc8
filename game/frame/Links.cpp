#include "game/frame/Links.h"

#include <cctype>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/services/Platform.h"
#include "game/frame/ParentalGate.h"
#include "game/frame/SettingsKeys.h"

namespace links {

namespace {
constexpr std::string_view kStorePagePrefix = "market://details?id=";
constexpr size_t kMaxLinkLength = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

/// What may follow the host: the characters of an address, no spaces, quotes, angle brackets,
/// backslashes or control characters.
bool isAddressChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}
}  // namespace

bool isApplicationId(const std::string& id) {
    if (id.empty() || id.size() > kMaxLinkLength) return false;
    int segments = 0;
    size_t start = 0;
    while (start <= id.size()) {
        const size_t dot = std::min(id.find('.', start), id.size());
        const std::string_view segment(id.data() + start, dot - start);
        if (segment.empty() || !std::isalpha(static_cast<unsigned char>(segment[0]))) return false;
        for (char c : segment)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++segments;
        start = dot + 1;
    }
    return segments >= 2;
}

std::string storePage(const std::string& id) {
    return isApplicationId(id) ? std::string(kStorePagePrefix) + id : std::string();
}

bool isWebAddress(const std::string& address) {
    if (address.size() > kMaxLinkLength) return false;
    std::string_view rest(address);
    if (startsWithNoCase(rest, "https://"))
        rest.remove_prefix(8);
    else if (startsWithNoCase(rest, "http://"))
        rest.remove_prefix(7);
    else
        return false;
    const size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, end);
    const std::string_view tail = rest.substr(end);
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        authority = authority.substr(0, colon);
    }
    if (authority.empty() || authority.front() == '-' || authority.front() == '.') return false;
    for (char c : authority)
        if (!isHostChar(c)) return false;
    for (char c : tail)
        if (!isAddressChar(c)) return false;
    return true;
}

std::string openableForm(const std::string& link) {
    if (isApplicationId(link)) return storePage(link);
    if (link.size() > kStorePagePrefix.size() &&
        link.compare(0, kStorePagePrefix.size(), kStorePagePrefix) == 0)
        return isApplicationId(link.substr(kStorePagePrefix.size())) ? link : std::string();
    return isWebAddress(link) ? link : std::string();
}

bool openLink(const std::string& link) {
    const std::string url = openableForm(link);
    if (url.empty()) {
        // The refused text is not echoed: it may hold anything.
        eng::log(eng::LogLevel::Warning,
                 "links: refused a link of %zu characters that is neither a store page nor an "
                 "http(s) address",
                 link.size());
        return false;
    }
    // A family build asks a grown-up first; the link opens only once the gate is passed.
    if (ParentalGate::isOn()) {
        ParentalGate::ask(url);
        return false;
    }
    return eng::Platform::get().openURL(url);
}

bool rateThisGame() {
    return openLink(storePage(settings::get(settings::ownStoreId)));
}

bool openMakerPage() {
    return openLink(settings::get(settings::moreGamesUrl));
}

}  // namespace links
