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
constexpr size_t kMaxLabelLength = 63;
constexpr long kMaxPort = 65535;
// Top-level labels of names that only resolve on the device or its local network.
constexpr std::string_view kLocalTopLabels[] = {"localhost", "local", "internal", "arpa"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

/// One label of a host name: 1..63 letters, digits and hyphens, no hyphen at either end, and
/// not an encoded international name ("xn--"), which can pass for another name.
bool isHostLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    if (startsWithNoCase(label, "xn--")) return false;
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

/// A host name of two or more labels whose last label is letters only: no numeric address
/// ("127.1", "0x7f.1", "10.0.0.1") and no name of the device's own or local network.
bool isPublicHostName(std::string_view host) {
    std::string_view last;
    int labels = 0;
    for (size_t start = 0; start <= host.size();) {
        const size_t dot = std::min(host.find('.', start), host.size());
        last = host.substr(start, dot - start);
        if (!isHostLabel(last)) return false;
        ++labels;
        start = dot + 1;
    }
    if (labels < 2) return false;
    for (char c : last)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    for (std::string_view local : kLocalTopLabels)
        if (equalsNoCase(last, local)) return false;
    return true;
}

/// Absent, or 1..65535 in decimal.
bool isPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxPort;
}

/// What may follow the host: the characters of an address, no spaces, quotes (" and '), angle
/// brackets, backslashes or control characters.
bool isAddressChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&()*+,;=%").find(c) != std::string_view::npos;
}

/// True when `text` spells a control character in percent form ("%0d", "%00", "%7F").
bool hasEncodedControl(std::string_view text) {
    const auto hexValue = [](char c) {
        if (std::isdigit(static_cast<unsigned char>(c))) return c - '0';
        if (std::isxdigit(static_cast<unsigned char>(c))) return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        return -1;
    };
    for (size_t i = text.find('%'); i != std::string_view::npos && i + 2 < text.size(); i = text.find('%', i + 1)) {
        const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) continue;
        const int value = high * 16 + low;
        if (value < 0x20 || value == 0x7f) return true;
    }
    return false;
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
    std::string_view host = rest.substr(0, end);
    const std::string_view tail = rest.substr(end);
    if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        if (!isPort(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    if (!isPublicHostName(host)) return false;
    for (char c : tail)
        if (!isAddressChar(c)) return false;
    return !hasEncodedControl(tail);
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
        ParentalGate::ask(url, [](const std::string& passed) { return eng::Platform::get().openURL(passed); });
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
