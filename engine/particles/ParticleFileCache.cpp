/*
 * Keeps parsed particle files in a map keyed by full path and hands them out as shared pointers,
 * so a repeated request with the same name and bytes costs a comparison instead of a parse. read()
 * parses while it holds the mutex; readAhead() parses outside it, with the path marked in ahead_
 * so that read() waits. Both store through keepLocked(), which stamps the entry and evicts old
 * ones.
 */
#include "engine/particles/ParticleFileCache.h"

namespace eng {

ParticleFileCache& ParticleFileCache::get() {
    // Never destroyed, like the scene-file cache: a thread reading ahead may still be finishing
    // a file while the program's statics go.
    static ParticleFileCache* cache = new ParticleFileCache;
    return *cache;
}

std::shared_ptr<ReadParticleFile> ParticleFileCache::parse(const std::string& name, std::vector<uint8_t> bytes) {
    auto entry = std::make_shared<ReadParticleFile>();
    entry->name = name;
    entry->ok = readParticleConfig(reinterpret_cast<const char*>(bytes.data()), bytes.size(), name, entry->config,
                                   entry->error, &entry->warnings);
    if (!entry->ok) entry->config = ParticleConfig{};
    // Moved only after the parse, which reads from this buffer.
    entry->bytes = std::move(bytes);
    return entry;
}

std::shared_ptr<const ReadParticleFile> ParticleFileCache::read(const std::string& full, const std::string& name,
                                                                std::vector<uint8_t> bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting releases the mutex, which the thread reading ahead needs to unmark its path and
    // store the entry.
    aheadDone_.wait(lock, [&] { return ahead_.count(full) == 0; });
    // The name must match too, since stored messages carry it: the same path under another name is
    // parsed again and replaces the entry.
    if (auto it = entries_.find(full); it != entries_.end() && it->second->name == name && it->second->bytes == bytes) {
        it->second->lastUse = ++clock_;
        return it->second;
    }
    std::shared_ptr<ReadParticleFile> entry = parse(name, std::move(bytes));
    ++parses_;
    keepLocked(full, entry);
    return entry;
}

std::shared_ptr<const ReadParticleFile> ParticleFileCache::readAhead(const std::string& full, const std::string& name,
                                                                     std::vector<uint8_t> bytes) {
    unsigned long long generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ahead_.count(full)) return nullptr;
        if (auto it = entries_.find(full); it != entries_.end() && it->second->name == name && it->second->bytes == bytes)
            return it->second;
        ahead_.insert(full);
        generation = generation_;
    }
    std::shared_ptr<ReadParticleFile> entry = parse(name, std::move(bytes));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ahead_.erase(full);
        ++parses_;
        // If clear() ran during the parse, say 3 was noted and the count is now 4, the caller
        // still gets the entry but the map does not.
        if (generation == generation_) keepLocked(full, entry);
    }
    // Waiters for different paths share this condition, so all are woken to check their own.
    aheadDone_.notify_all();
    return entry;
}

void ParticleFileCache::keepLocked(const std::string& full, std::shared_ptr<ReadParticleFile> entry) {
    entry->lastUse = ++clock_;
    entries_[full] = std::move(entry);
    // The entry just stored has the highest stamp, so a 65th path pushes out one of the other 64;
    // anyone holding that entry's pointer keeps it alive.
    while (entries_.size() > kParticleFilesKept) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second->lastUse < oldest->second->lastUse) oldest = it;
        entries_.erase(oldest);
    }
}

void ParticleFileCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
    ++generation_;
}

long long ParticleFileCache::parses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return parses_;
}

size_t ParticleFileCache::files() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace eng
