/*
 * Turns file names into full paths under a resource root and search paths, and reads the files
 * found. Reads go through fullPathForFilename(), which asks the process-wide FileLookups for a
 * remembered answer and searches the disk only without one. searchId_ stands for the current root
 * and search paths, so whatever changes them sets it to -1 and the next lookup fetches a new id. A
 * lookup holds lock_ throughout, so the settings it searches by cannot change midway.
 */
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils(const FileUtils& other) {
    // Only the source is locked, since no other thread can know the new object yet.
    std::lock_guard<std::mutex> hold(other.lock_);
    root_ = other.root_;
    searchPaths_ = other.searchPaths_;
    writable_ = other.writable_;
}

FileUtils& FileUtils::operator=(const FileUtils& other) {
    // Besides saving work, this keeps the lock below from taking the same mutex twice.
    if (this == &other) return *this;
    // scoped_lock takes both mutexes without deadlock, even when two threads assign a = b and b =
    // a at once.
    std::scoped_lock hold(lock_, other.lock_);
    root_ = other.root_;
    searchPaths_ = other.searchPaths_;
    writable_ = other.writable_;
    searchId_ = -1;
    return *this;
}

// stat() follows symbolic links, so a link to a regular file counts; the answer is asked afresh on
// every call.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/a/b" tries "/a", then "/a/b". The mkdir() results are ignored because existing parents make it
// fail; the stat() at the end decides.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        ::mkdir(partial.c_str(), 0755);
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}
}  // namespace

void FileUtils::setResourceRoot(const std::string& dir) {
    // Kept absolute: full paths handed out are looked up again by readers, and a relative
    // root would be joined twice.
    std::error_code ec;
    // An empty root stays empty instead of becoming the working directory's path.
    const std::filesystem::path absolute = dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    std::lock_guard<std::mutex> hold(lock_);
    // Normalising also removes "." and ".." parts, which FileLookups refuses to remember:
    // "/game/res/../data/" becomes "/game/data/", and the loop then drops the slash. If no
    // absolute path can be made, the folder is used as given.
    root_ = ec ? dir : absolute.lexically_normal().string();
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    searchId_ = -1;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // A path already searched stays where it is: adding it again would only slow lookups.
    std::lock_guard<std::mutex> hold(lock_);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end()) return;
    if (front) searchPaths_.insert(searchPaths_.begin(), path);
    else searchPaths_.push_back(path);
    searchId_ = -1;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> hold(lock_);
    searchPaths_ = paths;
    searchId_ = -1;
}

// The first match wins: with root "/game" and search path "hd", "a.png" is tried as
// "/game/hd/a.png", then as "/game/a.png". The caller holds lock_ and passes a non-empty name,
// since file[0] is read unchecked.
std::string FileUtils::search(const std::string& file, bool& kept) const {
    kept = true;
    auto regular = [&](const std::string& path) {
        bool keptThis = false;
        const bool is = FileLookups::shared().isRegularFile(path, keptThis);
        // One answer that cannot be remembered spoils the whole result: a file could later appear
        // unseen at an earlier candidate and should then win.
        kept = kept && keptThis;
        return is;
    };
    if (file[0] == '/') return regular(file) ? file : std::string();
    for (const std::string& sp : searchPaths_) {
        std::string base = (!sp.empty() && sp[0] == '/') ? sp : joinPath(root_, sp);
        std::string candidate = joinPath(base, file);
        if (regular(candidate)) return candidate;
    }
    std::string candidate = joinPath(root_, file);
    return regular(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) return {};
    std::lock_guard<std::mutex> hold(lock_);
    // Scene builds ask for the same few hundred names again and again: remembered while no
    // folder on the way has changed, a name costs no stat; what the read-ahead's copy found
    // (searching the same way) serves here too.
    FileLookups& lookups = FileLookups::shared();
    // Taken before the search, so that keepName() can drop a result if anything was forgotten in
    // the meantime.
    const uint64_t epoch = lookups.refresh();
    if (searchId_ < 0) {
        std::string where = root_;
        // The line break keeps search paths "a", "bc" apart from "ab", "c". Their order is part of
        // the key because it decides which file wins.
        for (const std::string& sp : searchPaths_) where += '\n' + sp;
        searchId_ = lookups.searchId(where);
    }
    std::string full;
    if (lookups.foundName(searchId_, file, full)) return full;
    bool kept = false;
    full = search(file, kept);
    // Misses are kept too, as an empty path, so asking again for an absent file needs no new
    // search.
    if (kept) lookups.keepName(searchId_, file, full, epoch);
    return full;
}

uint64_t FileUtils::fileSystemLookups() const { return FileLookups::shared().stats(); }

// A missing file and an empty one both give ""; getDataFromFile() tells them apart.
std::string FileUtils::getStringFromFile(const std::string& file) const {
    std::string full = fullPathForFilename(file);
    if (full.empty()) return {};
    std::ifstream in(full, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileUtils::getDataFromFile(const std::string& file, std::vector<uint8_t>& out) const {
    std::string full = fullPathForFilename(file);
    if (full.empty()) return false;
    // One read of the whole file, straight from the descriptor: scene files are read on every
    // request, several in the frame that builds a scene.
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The size comes from the open descriptor, so it belongs to the file being read even if
    // another is renamed over the path.
    if (::fstat(fd, &st) != 0 || st.st_size < 0) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // A read error or a file that shrank stops the loop early; the size comparison at the end
        // then returns false.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return got == out.size();
}

std::string FileUtils::getWritablePath() const {
    // A path set by the caller comes first, then XDG_DATA_HOME, then HOME, then /tmp; a variable
    // that is set but empty counts as unset.
    std::string dir = writable_;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) dir = joinPath(xdg, "salon");
        else if (home && *home) dir = joinPath(home, ".local/share/salon");
        else dir = "/tmp/salon";
    }
    // The result ends in a slash so that callers can append a file name. The folder is created on
    // each call, so one deleted meanwhile comes back.
    if (dir.back() != '/') dir += '/';
    makeDirectories(dir.substr(0, dir.size() - 1));
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> hold(lock_);
    writable_ = dir;
}

void FileUtils::reset() {
    std::lock_guard<std::mutex> hold(lock_);
    root_.clear();
    searchPaths_.clear();
    writable_.clear();
    searchId_ = -1;
    // This forgets the remembered answers of every FileUtils in the process, as they share one
    // FileLookups.
    FileLookups::shared().clear();
}

}  // namespace eng
