#pragma once
// Whether a path names a regular file, remembered while nothing changes in the folders that
// lead to it. The folders are watched (inotify): a file made, removed, renamed or changed in
// one of them, or one of them moved, forgets everything, so an answer is as fresh as a stat
// made at the time of asking. Where nothing can be watched (no inotify, a symbolic link on the
// way, the kernel's limits reached) every question is a stat, as without it.
// Answers are about absolute paths, so one instance serves every thread and every FileUtils.
//
// Looking for changes is a system call too; within a Batch (a scene being built) only the
// first question on the thread looks: the build sees the files as they were when it began.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class FileLookups {
public:
    /// The one the process shares (never destroyed: threads may still ask as the process ends).
    static FileLookups& shared();
    FileLookups() = default;
    FileLookups(const FileLookups&) = delete;
    FileLookups& operator=(const FileLookups&) = delete;
    ~FileLookups();

    /// While one lives, questions on its thread after the first do not look for changes.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// Forget what changed since the last call; returns a number that changes whenever
    /// anything was forgotten (what callers keep beside these answers is good while it stays).
    uint64_t refresh();
    /// True when `path` (absolute) names an existing regular file now. `kept` is set false when
    /// the answer could not be remembered (it is then a stat every time).
    bool isRegularFile(const std::string& path, bool& kept);
    /// The first `n` bytes (at most kMaxHead) of the file at `path` into `out`; false when it
    /// has fewer or cannot be read. Remembered like the answers above (a write to the file
    /// forgets them too; a write through a shared mapping is not seen).
    bool readHead(const std::string& path, size_t n, unsigned char* out);
    static constexpr size_t kMaxHead = 64;
    /// Forget everything and stop watching.
    void clear();

    /// A number standing for one way of searching for names (`where`: the root and search
    /// paths, written so that different ones differ); the same for every FileUtils searching
    /// that way, so the read-ahead's copy and the main thread's share what they found.
    int searchId(const std::string& where);
    /// What searching for `name` the way `search` stands for gave ("" when not found), if kept.
    bool foundName(int search, const std::string& name, std::string& full);
    /// Keep what searching for `name` gave, unless anything was forgotten since `epoch`
    /// (refresh's number when the search began).
    void keepName(int search, const std::string& name, const std::string& full, uint64_t epoch);

    /// How many times the file system was asked (a stat, a file's first bytes), for tests and benchmarks.
    uint64_t stats() const;

private:
    uint64_t refreshLocked();
    bool watchFoldersOf(const std::string& path);
    void clearLocked();

    mutable std::mutex lock_;
    int fd_ = -2;  // -2: not opened yet; -1: cannot watch here
    uint64_t epoch_ = 1;
    uint64_t stats_ = 0;
    std::unordered_map<std::string, bool> known_;  // path -> names a regular file
    std::unordered_map<std::string, std::string> heads_;  // path -> its first bytes
    std::unordered_map<std::string, int> searchIds_;       // never forgotten: ids stay meaningful
    std::vector<std::unordered_map<std::string, std::string>> names_;  // by search id: name -> full path
    std::unordered_set<std::string> watched_;      // folders watched
    std::unordered_set<std::string> absent_;       // folders that do not exist (their parent is watched)
};

}  // namespace eng
