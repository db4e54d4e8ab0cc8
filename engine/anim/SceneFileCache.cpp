#include "engine/anim/SceneFileCache.h"

#include <algorithm>

namespace eng {

SceneFileCache& SceneFileCache::get() {
    // Never destroyed: freeing every kept document at exit costs a process about as much as
    // parsing a third of them did, for memory the system takes back anyway. A thread parsing
    // ahead may also still be finishing a file while the program's statics go.
    static SceneFileCache* cache = new SceneFileCache;
    return *cache;
}

std::shared_ptr<ParsedSceneFile> SceneFileCache::parse(std::vector<uint8_t> bytes) {
    auto entry = std::make_shared<ParsedSceneFile>();
    entry->doc = json_loadb(reinterpret_cast<const char*>(bytes.data()), bytes.size(), JSON_REJECT_DUPLICATES,
                            &entry->error);
    entry->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return entry;
}

std::shared_ptr<ParsedSceneFile> SceneFileCache::findLocked(const std::string& full) {
    auto it = entries_.find(full);
    if (it == entries_.end()) return nullptr;
    it->second->lastUse = ++clock_;
    return it->second;
}

std::shared_ptr<ParsedSceneFile> SceneFileCache::find(const std::string& full) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(full);
}

std::shared_ptr<ParsedSceneFile> SceneFileCache::parsed(const std::string& full, std::vector<uint8_t> bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A parse ahead of this very file is waited for: its result is whole, and usually the one wanted.
    aheadDone_.wait(lock, [&] { return ahead_.count(full) == 0; });
    if (std::shared_ptr<ParsedSceneFile> kept = findLocked(full); kept && *kept->bytes == bytes) return kept;
    // Parsed under the lock: no parse ahead of this file can start and be wasted meanwhile.
    std::shared_ptr<ParsedSceneFile> entry = parse(std::move(bytes));
    ++parses_;
    keepLocked(full, entry);
    return entry;
}

std::shared_ptr<const ParsedSceneFile> SceneFileCache::parseAhead(const std::string& full, std::vector<uint8_t> bytes) {
    unsigned long long generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ahead_.count(full)) return nullptr;
        if (auto it = entries_.find(full); it != entries_.end() && *it->second->bytes == bytes) return it->second;
        ahead_.insert(full);
        generation = generation_;
    }
    std::shared_ptr<ParsedSceneFile> entry = parse(std::move(bytes));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ahead_.erase(full);
        ++parses_;
        if (generation == generation_) keepLocked(full, entry);
    }
    aheadDone_.notify_all();
    return entry;
}

void SceneFileCache::keepLocked(const std::string& full, std::shared_ptr<ParsedSceneFile> entry) {
    if (auto it = entries_.find(full); it != entries_.end()) {
        bytes_ -= it->second->bytes->size();
        entries_.erase(it);
    }
    entry->lastUse = ++clock_;
    bytes_ += entry->bytes->size();
    entries_[full] = std::move(entry);
    trim(full);
}

void SceneFileCache::trim(const std::string& keep) {
    while (bytes_ > kSceneCacheBytes && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first != keep && (oldest == entries_.end() || it->second->lastUse < oldest->second->lastUse))
                oldest = it;
        bytes_ -= oldest->second->bytes->size();
        entries_.erase(oldest);
    }
}

void SceneFileCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
    bytes_ = 0;
    ++generation_;
}

long long SceneFileCache::parses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return parses_;
}

long long SceneFileCache::timelinesReused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reused_;
}

void SceneFileCache::countReuse() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++reused_;
}

size_t SceneFileCache::files() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

size_t SceneFileCache::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

}  // namespace eng
