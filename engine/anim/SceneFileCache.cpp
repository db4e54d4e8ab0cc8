#include "engine/anim/SceneFileCache.h"

#include <algorithm>

namespace eng {

SceneFileCache& SceneFileCache::get() {
    // Never destroyed: freeing every kept document at exit costs a process about as much as
    // parsing a third of them did, for memory the system takes back anyway.
    static SceneFileCache* cache = new SceneFileCache;
    return *cache;
}

std::shared_ptr<ParsedSceneFile> SceneFileCache::find(const std::string& full) {
    auto it = entries_.find(full);
    if (it == entries_.end()) return nullptr;
    it->second->lastUse = ++clock_;
    return it->second;
}

std::shared_ptr<ParsedSceneFile> SceneFileCache::parsed(const std::string& full, std::vector<uint8_t> bytes) {
    if (std::shared_ptr<ParsedSceneFile> kept = find(full); kept && *kept->bytes == bytes) return kept;
    if (auto it = entries_.find(full); it != entries_.end()) {
        bytes_ -= it->second->bytes->size();
        entries_.erase(it);
    }
    auto entry = std::make_shared<ParsedSceneFile>();
    ++parses_;
    entry->doc = json_loadb(reinterpret_cast<const char*>(bytes.data()), bytes.size(), JSON_REJECT_DUPLICATES,
                            &entry->error);
    entry->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    entry->lastUse = ++clock_;
    bytes_ += entry->bytes->size();
    entries_[full] = entry;
    trim(full);
    return entry;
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
    entries_.clear();
    bytes_ = 0;
}

}  // namespace eng
