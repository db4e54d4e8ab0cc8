#include "game/promotion/PromotionTexts.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/frame/Links.h"

namespace promotion {

namespace {

constexpr const char* kAbsent = "NULL";

std::string valueOf(const std::string& field) {
    // The name is ignored; at most two "=" count, so a third and later stay in the value.
    const std::vector<std::string> parts = split(field, "=", kMaxEqualsPerField + 1);
    return parts.empty() ? std::string() : parts.back();
}

std::optional<int> decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t i = 0;
    if (text[0] == '-' || text[0] == '+') i = 1;
    if (i == text.size()) return std::nullopt;
    for (size_t j = i; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

/// The text after the last `marker`, or all of it when the marker is absent.
std::string afterLast(const std::string& text, const std::string& marker) {
    const size_t at = text.rfind(marker);
    return at == std::string::npos ? text : text.substr(at + marker.size());
}

/// The text before the first `marker`, or all of it when the marker is absent.
std::string beforeFirst(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    return at == std::string::npos ? text : text.substr(0, at);
}

}  // namespace

std::vector<std::string> split(const std::string& text, const std::string& delimiter, size_t maxPieces) {
    std::vector<std::string> pieces;
    if (maxPieces == 0) return pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (pieces.size() + 1 < maxPieces) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    // The last piece ends at the next delimiter when the limit was reached.
    const size_t end = pieces.size() + 1 == maxPieces ? text.find(delimiter, start) : std::string::npos;
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    return pieces;
}

Rules parseRules(const std::string& text) {
    Rules r;
    const std::vector<std::string> fields = split(text, "|", kMaxRulesFields);
    auto field = [&](size_t n) { return n <= fields.size() ? valueOf(fields[n - 1]) : std::string(); };
    r.privacyButton = field(1) == "on";
    r.policyFirst = field(2) == "on";
    r.useCase = decimal(field(3));
    r.load = decimal(field(4));
    r.show = decimal(field(5));
    if (fields.size() >= 6) {
        const std::vector<std::string> ids = split(field(6), ",", kMaxIdCommas + 1);
        // The pieces before the commas fill ids 1..3; the text after the last comma is id 4.
        for (size_t i = 0; i + 1 < ids.size(); ++i) r.newAppIds[i] = ids[i];
        r.newAppIds[3] = ids.back();
    }
    r.promotedAppId = field(8);
    return r;
}

ExitRules parseExitRules(const std::string& text) {
    ExitRules e;
    // A text without its markers yields empty ids: nothing to open.
    if (text.find("<ids>") == std::string::npos || text.find("</ids>") == std::string::npos) return e;
    const std::vector<std::string> pieces = split(text, ",", kMaxExitPieces);
    auto piece = [&](size_t n) { return n <= pieces.size() ? pieces[n - 1] : std::string(); };
    e.appIds[0] = afterLast(piece(1), "<ids>");
    e.appIds[1] = piece(2);
    e.appIds[2] = piece(3);
    const std::string fourth = piece(4);
    e.appIds[3] = beforeFirst(fourth, "</ids>");
    const size_t open = fourth.find("<img>");
    const size_t close = open == std::string::npos ? std::string::npos : fourth.find("</img>", open + 5);
    if (open != std::string::npos && close != std::string::npos) e.imageAddress = fourth.substr(open + 5, close - open - 5);
    return e;
}

bool isStoreId(const std::string& id) { return links::isApplicationId(id); }

std::string storePageUrl(const std::string& id) {
    if (!isStoreId(id)) {
        // The refused text is not echoed: it came from the feed and may hold anything.
        eng::log(eng::LogLevel::Debug, "promotion: an id of %zu characters is not a store id; nothing opened", id.size());
        return "";
    }
    return links::storePage(id);
}

std::string usableImagePath(const std::string& stored) {
    if (stored.empty() || stored == kAbsent) return kAbsent;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(eng::FileUtils::getInstance()->getWritablePath(), ec);
    const fs::path file = fs::weakly_canonical(stored, ec);
    if (ec || !eng::isRegularFile(file.string())) return kAbsent;
    // Inside the folder: the folder is a prefix of the file's path, segment by segment.
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // the trailing "/" of the folder
        if (f == file.end() || *d != *f) return kAbsent;
    }
    return file.string();
}

}  // namespace promotion
