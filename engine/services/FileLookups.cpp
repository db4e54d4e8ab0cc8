#include "engine/services/FileLookups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#define SALON_HAS_INOTIFY 1
#endif

namespace eng {

namespace {
/// Past this many paths what is remembered starts again (the game asks for about 2,000).
constexpr size_t kMaxKnown = 16384;

#ifdef SALON_HAS_INOTIFY
/// Only plain absolute paths are remembered: "." and ".." would make a folder watched under
/// one name stand for another.
bool plainAbsolute(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const size_t length = end - start;
        if (length == 0 && end != path.size()) return false;  // "//"
        if (length == 1 && path[start] == '.') return false;
        if (length == 2 && path[start] == '.' && path[start + 1] == '.') return false;
        start = end + 1;
    }
    return true;
}
#endif

// The Batch open on this thread, if any, and whether a question in it has looked already.
thread_local int tBatchDepth = 0;
thread_local bool tLookedInBatch = false;

/// Up to `n` bytes from the start of the file; how many were read, -1 when it cannot be read.
ssize_t readStart(const std::string& path, size_t n, unsigned char* out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    return static_cast<ssize_t>(got);
}
}  // namespace

FileLookups::Batch::Batch() {
    if (tBatchDepth++ == 0) tLookedInBatch = false;
}

FileLookups::Batch::~Batch() { --tBatchDepth; }

FileLookups& FileLookups::shared() {
    static FileLookups* lookups = new FileLookups;
    return *lookups;
}

FileLookups::~FileLookups() { clearLocked(); }

uint64_t FileLookups::stats() const {
    std::lock_guard<std::mutex> hold(lock_);
    return stats_;
}

void FileLookups::clear() {
    std::lock_guard<std::mutex> hold(lock_);
    clearLocked();
}

void FileLookups::clearLocked() {
#ifdef SALON_HAS_INOTIFY
    if (fd_ >= 0) ::close(fd_);
#endif
    fd_ = -2;
    known_.clear();
    heads_.clear();
    for (auto& names : names_) names.clear();
    watched_.clear();
    absent_.clear();
    ++epoch_;
}

uint64_t FileLookups::refresh() {
    std::lock_guard<std::mutex> hold(lock_);
    if (tBatchDepth > 0) {
        if (tLookedInBatch && fd_ != -2) return epoch_;
        tLookedInBatch = true;
    }
    return refreshLocked();
}

uint64_t FileLookups::refreshLocked() {
#ifdef SALON_HAS_INOTIFY
    if (fd_ == -2) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) fd_ = -1;
    }
    if (fd_ < 0) return epoch_;
    // Any event at all forgets everything: changes to the game's files are rare, and telling
    // which answers an event touches is not worth its mistakes.
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(fd_, events, sizeof events);
    if (n > 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        // A new watcher rather than taking watches off one by one: its queue starts empty,
        // and no watch of a folder since removed or replaced lingers.
        clearLocked();
        refreshLocked();
    }
#else
    fd_ = -1;
#endif
    return epoch_;
}

bool FileLookups::watchFoldersOf(const std::string& path) {
#ifdef SALON_HAS_INOTIFY
    if (fd_ < 0 || !plainAbsolute(path)) return false;
    constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_MODIFY |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
    // From the top down: a folder is watched before anything in it is looked at, so a change
    // made after the look is an event.
    for (size_t slash = 0; slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        if (absent_.count(folder)) return true;  // nothing below it; its parent is watched
        if (watched_.count(folder)) continue;
        if (::inotify_add_watch(fd_, folder.c_str(), kChanges) >= 0) {
            watched_.insert(folder);
            continue;
        }
        if (errno == ENOENT) {
            absent_.insert(folder);
            return true;
        }
        if (errno != ENOTDIR) return false;  // no permission, or the watch limit
        // Not a folder: a symbolic link (what it points to is not watched) or a file.
        struct stat st;
        ++stats_;
        if (::lstat(folder.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
        absent_.insert(folder);
        return true;
    }
    return true;
#else
    (void)path;
    return false;
#endif
}

bool FileLookups::isRegularFile(const std::string& path, bool& kept) {
    kept = false;
    if (path.empty()) return false;
    std::lock_guard<std::mutex> hold(lock_);
    if (fd_ >= 0) {
        if (auto it = known_.find(path); it != known_.end()) {
            kept = true;
            return it->second;
        }
    }
    struct stat st;
    if (!watchFoldersOf(path)) {
        ++stats_;
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    ++stats_;
    bool regular = false;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {  // what it points to can change unseen: asked every time
            ++stats_;
            return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        regular = S_ISREG(st.st_mode);
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return false;  // no permission: may change unseen
    }
    if (known_.size() >= kMaxKnown) known_.clear();
    known_.emplace(path, regular);
    kept = true;
    return regular;
}

int FileLookups::searchId(const std::string& where) {
    std::lock_guard<std::mutex> hold(lock_);
    auto [it, fresh] = searchIds_.emplace(where, static_cast<int>(names_.size()));
    if (fresh) names_.emplace_back();
    return it->second;
}

bool FileLookups::foundName(int search, const std::string& name, std::string& full) {
    std::lock_guard<std::mutex> hold(lock_);
    if (search < 0 || static_cast<size_t>(search) >= names_.size()) return false;
    const auto& names = names_[static_cast<size_t>(search)];
    auto it = names.find(name);
    if (it == names.end()) return false;
    full = it->second;
    return true;
}

void FileLookups::keepName(int search, const std::string& name, const std::string& full, uint64_t epoch) {
    std::lock_guard<std::mutex> hold(lock_);
    if (epoch != epoch_ || fd_ < 0 || search < 0 || static_cast<size_t>(search) >= names_.size()) return;
    auto& names = names_[static_cast<size_t>(search)];
    if (names.size() >= kMaxKnown) names.clear();
    names.emplace(name, full);
}

bool FileLookups::readHead(const std::string& path, size_t n, unsigned char* out) {
    n = std::min(n, kMaxHead);
    refresh();
    bool kept = false;
    const bool regular = isRegularFile(path, kept);
    std::lock_guard<std::mutex> hold(lock_);
    if (kept && !regular) return false;
    if (kept) {
        if (auto it = heads_.find(path); it != heads_.end()) {
            if (it->second.size() < n) return false;
            std::memcpy(out, it->second.data(), n);
            return true;
        }
    }
    // The folders are watched by now (isRegularFile): a write after this read is an event.
    unsigned char head[kMaxHead];
    ++stats_;
    const ssize_t got = readStart(path, kMaxHead, head);
    if (got < 0) return false;
    if (kept) {
        if (heads_.size() >= kMaxKnown) heads_.clear();
        heads_.emplace(path, std::string(reinterpret_cast<const char*>(head), static_cast<size_t>(got)));
    }
    if (static_cast<size_t>(got) < n) return false;
    std::memcpy(out, head, n);
    return true;
}

}  // namespace eng
