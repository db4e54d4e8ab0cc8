/*
 * Keeps the settings in a map under mutex_ and brings the file up to date by means of two
 * counters: version_ moves ahead when there is something to save, and savedVersion_ follows when a
 * save attempt ends. A write passes through store(), which changes the map, wakes the writer and
 * then calls notify(). saveLocked() copies the map, does the disk work unlocked and records the
 * version it copied. flush(), reopen() and reset() wait on saved_ for the counters to catch up.
 * Observers have a mutex of their own, and their callbacks run with neither mutex held.
 */
#include "engine/services/UserDefault.h"

#include <unistd.h>

#include <type_traits>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/services/DurableFile.h"
#include "engine/services/FileUtils.h"

namespace eng {
namespace {

const char* typeName(const SettingValue& value) {
    // The names stand in the order of SettingValue's alternatives, since index() picks among them;
    // a new alternative needs its name at the same position.
    static const char* const kNames[] = {"bool", "int", "string"};
    return kNames[value.index()];
}

template <typename T>
constexpr const char* typeNameOf() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else
        return "string";
}

// Warnings are logged after the store's lock is released: a log hook may read settings.
void logAll(const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) logText(LogLevel::Warning, w);
}

}  // namespace

// ---- the store ------------------------------------------------------------------------------

UserDefault::UserDefault() {
    // The writer may log while this store is destroyed at exit (a last save that fails), so
    // the log's own statics must be complete before this object is, and so outlive it.
    // Swapping the hook out and back in builds them without writing a line.
    setLogHook(setLogHook(nullptr));
}

UserDefault::~UserDefault() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the writer cannot test its condition, miss the change and
        // then sleep through the notification, which would hang the join.
        stopping_ = true;
    }
    wake_.notify_one();
    // The writer saves whatever is pending before it ends.
    if (writer_.joinable()) writer_.join();
}

// Builds the store without opening a file. reopen() and reset() start here rather than at
// getInstance(), which would load the default file first.
UserDefault& UserDefault::shared() {
    static UserDefault instance;
    return instance;
}

UserDefault* UserDefault::getInstance() {
    UserDefault& s = shared();
    if (!s.opened_.load(std::memory_order_acquire)) {
        const std::string path = FileUtils::getInstance()->getWritablePath() + kFileName;
        std::vector<std::string> warnings;
        {
            std::unique_lock<std::mutex> lock(s.mutex_);
            // Another thread may have opened the store between the first test and the lock, so the
            // flag is tested again; the mutex already gives the ordering, hence the relaxed load.
            if (!s.opened_.load(std::memory_order_relaxed)) warnings = s.openLocked(path);
        }
        logAll(warnings);
    }
    return &s;
}

void UserDefault::reopen(const std::string& filePath) {
    UserDefault& s = shared();
    const std::string path =
        filePath.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : filePath;
    std::vector<std::string> warnings;
    {
        std::unique_lock<std::mutex> lock(s.mutex_);
        // openLocked() empties the map, so a change still pending must reach the old file first.
        s.waitUntilSavedLocked(lock);
        warnings = s.openLocked(path);
    }
    logAll(warnings);
}

void UserDefault::reset() {
    UserDefault& s = shared();
    std::unique_lock<std::mutex> lock(s.mutex_);
    s.waitUntilSavedLocked(lock);
    // The empty path also marks the store as opened, so a later getInstance() does not load the
    // user's file.
    s.openLocked("");
}

std::string UserDefault::getFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

std::vector<std::string> UserDefault::openLocked(const std::string& path) {
    values_.clear();
    warnedKeys_.clear();
    path_ = path;
    // With the counters equal, the values loaded below count as saved, and the writer does not
    // rewrite a file that was just read.
    version_ = savedVersion_;
    lastSaveOk_ = true;
    saveCount_ = 0;
    // Raised before the file is read, yet no half-loaded store is seen: a thread that skips the
    // lock in getInstance() still waits for mutex_ in its first read or write.
    opened_.store(true, std::memory_order_release);
    if (path.empty()) return {};

    // Left by a process that died in the middle of a save; the real file is intact.
    ::unlink(durableTempPath(path).c_str());

    std::string bytes, error;
    const ReadStatus status = readWholeFile(path, bytes, error);
    if (status == ReadStatus::Missing) return {};
    std::vector<std::string> skipped;
    std::vector<std::string> warnings;
    // Any status but Ok and Missing takes the same way as a parse failure: the file is set aside,
    // so the next save does not replace it.
    if (status == ReadStatus::Ok &&
        parseSettings(bytes.data(), bytes.size(), values_, error, skipped)) {
        for (const std::string& key : skipped) {
            warnings.push_back(
                formatString("settings: skipped \"%s\" in %s: not a bool, an int or a string",
                             key.c_str(), path.c_str()));
        }
        return warnings;
    }
    values_.clear();
    const std::string aside = moveAside(path, kDamagedSuffix);
    if (aside.empty()) {
        warnings.push_back(formatString(
            "settings: %s is damaged (%s) and could not be set aside; starting from defaults",
            path.c_str(), error.c_str()));
    } else {
        warnings.push_back(
            formatString("settings: %s is damaged (%s); kept as %s, starting from defaults",
                         path.c_str(), error.c_str(), aside.c_str()));
    }
    return warnings;
}

// ---- reads ----------------------------------------------------------------------------------

template <typename T>
T UserDefault::read(const std::string& key, const T& defaultValue) const {
    std::string warning;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return defaultValue;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        // insert() reports true the first time a key is added, so a mismatch read every frame logs
        // one line. openLocked() clears the set, after which the key can warn again.
        if (warnedKeys_.insert(key).second) {
            warning = formatString("settings: \"%s\" holds a %s, read as a %s; using the default",
                                   key.c_str(), typeName(it->second), typeNameOf<T>());
        }
    }
    if (!warning.empty()) logText(LogLevel::Warning, warning);
    return defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    return read<bool>(key, defaultValue);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    return read<int>(key, defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    return read<std::string>(key, defaultValue);
}

bool UserDefault::getValueText(const std::string& key, std::string& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = settingText(it->second);
    return true;
}

// ---- writes ---------------------------------------------------------------------------------

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    if (!isValidUtf8(value)) {
        log(LogLevel::Warning, "settings: \"%s\" not set: the text is not valid UTF-8",
            key.c_str());
        return;
    }
    store(key, value);
}

// The setters meet here, so the key is checked in one place. A write of an equal value causes no
// save but still reaches the observers, as does a write to a store without a file.
void UserDefault::store(const std::string& key, SettingValue value) {
    if (!isValidUtf8(key) || key.find('\0') != std::string::npos) {
        log(LogLevel::Warning, "settings: a key that is not valid UTF-8 text was not set");
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = values_.find(key);
        // Variants holding different types compare unequal, so replacing the int 1 with the bool
        // true counts as a change and is saved.
        const bool changed = it == values_.end() || it->second != value;
        if (it == values_.end())
            values_.emplace(key, value);
        else
            it->second = value;
        if (changed && !path_.empty()) {
            ++version_;
            if (kThreadsAvailable) {
                // The thread starts with the first change that needs saving. Creating it under
                // mutex_ keeps two writing threads from both starting one, and the new writer
                // finds the counters already apart, so it needs no notification.
                if (!writer_.joinable()) writer_ = std::thread(&UserDefault::writerLoop, this);
                wake_.notify_one();
            } else {
                saveLocked(lock);
            }
        }
    }
    // Called after mutex_ is released, so an observer may read or write settings itself.
    notify(key, value);
}

// ---- persistence ----------------------------------------------------------------------------

bool UserDefault::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (path_.empty()) return true;
    if (version_ == savedVersion_) {
        if (lastSaveOk_) return true;
        // The last save failed and nothing changed since: try again now.
        ++version_;
        if (!kThreadsAvailable) {
            saveLocked(lock);
            return lastSaveOk_;
        }
        if (!writer_.joinable()) writer_ = std::thread(&UserDefault::writerLoop, this);
    }
    // Fixed here so that writes arriving later do not prolong the wait. If version_ is 7 while the
    // writer is still saving 6, that save leaves savedVersion_ at 6, the wait goes on, and the
    // next round ends it.
    const uint64_t target = version_;
    wake_.notify_one();
    saved_.wait(lock, [&] { return savedVersion_ >= target; });
    return lastSaveOk_;
}

uint64_t UserDefault::getSaveCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return saveCount_;
}

void UserDefault::waitUntilSavedLocked(std::unique_lock<std::mutex>& lock) {
    wake_.notify_one();
    // A save in progress has released the mutex, so writing_ is tested too: no snapshot of the old
    // file may still be on its way when the caller switches paths.
    saved_.wait(lock, [&] { return savedVersion_ == version_ && !writing_; });
}

// Pending work comes before stopping: the loop returns when the counters are equal, so a change
// made just before destruction is still given its save. Changes made during a save leave the
// counters apart, and the next round begins without sleeping.
void UserDefault::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || version_ != savedVersion_; });
        if (version_ == savedVersion_) return;  // stopping, nothing pending
        saveLocked(lock);
        saved_.notify_all();
    }
}

void UserDefault::saveLocked(std::unique_lock<std::mutex>& lock) {
    // Snapshot under the lock, write without it: readers and writers never wait for the disk.
    const uint64_t version = version_;
    const SettingsMap snapshot = values_;
    // The path is copied with the values because neither member may be read once the lock is
    // released.
    const std::string path = path_;
    writing_ = true;
    lock.unlock();

    std::string error;
    const bool ok = replaceFileDurably(path, serializeSettings(snapshot), error);
    // A failure is logged once, then once more when saving works again.
    if (!ok && !failing_) {
        // Logged while mutex_ is free, since a log hook may read settings.
        log(LogLevel::Warning, "settings: not saved (%s); retrying on the next write or flush",
            error.c_str());
    } else if (ok && failing_) {
        log(LogLevel::Info, "settings: saved to %s again", path.c_str());
    }
    failing_ = !ok;

    lock.lock();
    writing_ = false;
    // Takes the version of the snapshot, not the current one: if 3 was copied and two writes made
    // it 5 meanwhile, 3 is recorded and 5 stays pending. It advances after a failure as well, so
    // waiting threads wake and the writer does not retry in a tight loop; lastSaveOk_ carries the
    // result.
    savedVersion_ = version;
    lastSaveOk_ = ok;
    if (ok) ++saveCount_;
}

// ---- observers ------------------------------------------------------------------------------

int UserDefault::addObserver(Observer fn) {
    UserDefault& s = shared();
    std::lock_guard<std::mutex> lock(s.observerMutex_);
    // The published list is never altered. A changed copy takes its place, and a notify() still
    // walking the old list keeps that one alive through its shared_ptr.
    auto list = std::make_shared<ObserverList>(*s.observers_);
    const int id = s.nextObserverId_++;
    list->push_back({id, std::move(fn)});
    s.observers_ = std::move(list);
    return id;
}

// An unknown id leaves the entries as they were. A write on another thread that has already taken
// the old list may still call the observer after this returns, so what the callback uses must
// outlive such a call.
void UserDefault::removeObserver(int id) {
    UserDefault& s = shared();
    std::lock_guard<std::mutex> lock(s.observerMutex_);
    auto list = std::make_shared<ObserverList>(*s.observers_);
    std::erase_if(*list, [id](const ObserverEntry& e) { return e.id == id; });
    s.observers_ = std::move(list);
}

void UserDefault::notify(const std::string& key, const SettingValue& value) {
    std::shared_ptr<const ObserverList> list;
    {
        std::lock_guard<std::mutex> lock(observerMutex_);
        list = observers_;
    }
    if (list->empty()) return;
    const std::string text = settingText(value);
    // Runs outside observerMutex_, so an observer may add or remove observers, itself included,
    // without a deadlock.
    for (const ObserverEntry& o : *list) o.fn(key, text);
}

}  // namespace eng
