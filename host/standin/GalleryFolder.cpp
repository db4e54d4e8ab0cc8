/*
 * Numbers the photos in a folder by reading their names back, so the folder itself is the counter
 * and nothing has to be remembered between runs. Both functions scan without throwing: a folder
 * that cannot be opened gives no entries, so the next number is 1 and nothing is removed.
 */
#include "host/standin/GalleryFolder.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/services/DurableFile.h"

namespace host {

namespace {

constexpr const char* kPrefix = "photo-";
constexpr const char* kSuffix = ".png";

// N of "photo-N.png", or 0 when `name` is not a photo's name.
long photoNumber(const std::string& name) {
    const std::string prefix = kPrefix, suffix = kSuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    long n = 0;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        const char c = name[i];
        // The limit leaves room for one more digit, and for the caller's highest + 1; a longer
        // number makes the name count as no photo's. For "photo-12.png" n goes 0, 1, 12.
        if (c < '0' || c > '9' || n > (std::numeric_limits<long>::max() - 9) / 10) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string nextPhotoPath(const std::string& dir) {
    namespace fs = std::filesystem;
    long highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        highest = std::max(highest, photoNumber(it->path().filename().string()));
    return (fs::path(dir) / (kPrefix + std::to_string(highest + 1) + kSuffix)).string();
}

void removeUnfinishedPhotos(const std::string& dir) {
    namespace fs = std::filesystem;
    const std::string tempTail = eng::durableTempPath("");
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= tempTail.size() || name.compare(name.size() - tempTail.size(), tempTail.size(), tempTail) != 0)
            continue;
        // Only a photo's name plus the tail is removed, so other temporary files stay.
        if (photoNumber(name.substr(0, name.size() - tempTail.size())) == 0) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

}  // namespace host
