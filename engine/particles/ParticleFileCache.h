#pragma once
// The particle files read so far, kept read: a file asked for again (the same sparkle on every
// slot of a grid, a scene visited again) is not parsed again while its bytes stay the same. An
// entry keeps what reading gave, warnings and error included, so each request reports them as
// a fresh read would. Bounded (kParticleFilesKept; the least recently used go first).
//
// Particle systems use it on the main thread; files may be read into it ahead of their first
// request on another thread (readAhead, engine/anim/SceneReadAhead.h); a request for a file
// being read ahead waits for that read.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/particles/ParticleConfig.h"

namespace eng {

/// Particle files kept read at most (the game has a few dozen, of about a kilobyte each).
inline constexpr size_t kParticleFilesKept = 64;

/// What reading one particle file gave.
struct ReadParticleFile {
    std::vector<uint8_t> bytes;         // the file's bytes it was read from
    std::string name;                   // the name it was asked for by (messages carry it)
    bool ok = false;
    ParticleConfig config;              // the defaults when not ok
    std::string error;                  // why not ok
    std::vector<std::string> warnings;  // what the read warned about, in order
    unsigned long long lastUse = 0;     // the cache's, under its lock
};

class ParticleFileCache {
public:
    /// The shared cache (one of the engine's services).
    static ParticleFileCache& get();
    /// What reading the file at `full`, asked for as `name`, holding `bytes` gives: kept, or read
    /// now. Nothing is logged here: the caller reports `warnings` and `error`.
    std::shared_ptr<const ReadParticleFile> read(const std::string& full, const std::string& name,
                                                 std::vector<uint8_t> bytes);
    /// Read the file and keep it unless it is kept with these bytes already; any thread (the read
    /// runs outside the lock; a request for `full` meanwhile waits for it). Returns what was read
    /// or kept (null while another read ahead of it runs).
    std::shared_ptr<const ReadParticleFile> readAhead(const std::string& full, const std::string& name,
                                                      std::vector<uint8_t> bytes);
    /// Forget every file (a read ahead still running then keeps nothing).
    void clear();
    /// Files parsed since the program started (kept or not; ahead of a request or for one).
    long long parses() const;
    size_t files() const;

private:
    static std::shared_ptr<ReadParticleFile> parse(const std::string& name, std::vector<uint8_t> bytes);
    void keepLocked(const std::string& full, std::shared_ptr<ReadParticleFile> entry);

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable aheadDone_;
    std::unordered_map<std::string, std::shared_ptr<ReadParticleFile>> entries_;
    std::unordered_set<std::string> ahead_;  // the files being read ahead now
    unsigned long long generation_ = 0;      // counts clear(): a read ahead begun before one is dropped
    unsigned long long clock_ = 0;
    long long parses_ = 0;
};

}  // namespace eng
