#pragma once
// The settings store: bool, int and string values under string keys.
//
// Sections: the store · reads · writes · persistence · observers · tests
//
// Reads see every earlier write at once, from any thread. Writes are persisted behind the
// scenes: one writer thread replaces the settings file (JSON, see SettingsFile.h) in the
// writable folder atomically (temp file, fsync, rename, folder fsync). A write wakes the
// writer, which snapshots every value and writes the file once, so a burst of writes costs
// one or two replaces. flush() waits until everything written so far is on disk; the host
// calls it when the app goes to the background, and the store flushes itself at exit. A build
// without threads (the browser's) replaces the file in place, during the write itself.
//
// Types are kept: a value is stored with the type it was written with. Reading it as another
// type gives the default and logs a warning (once per key). Writing a key with another type
// replaces value and type.
//
// A file that is not a JSON object is kept aside as `settings.json.damaged` (`.1`, `.2`, ...
// when that name is taken) and the store starts from defaults, with a warning. A missing
// file is an empty store, silently. Members of types we do not write are skipped, with a
// warning; the rest of the file loads.
//
// One store per file: two processes sharing a writable folder would overwrite each other.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/SettingsFile.h"

namespace eng {

class UserDefault {
public:
    // ---- the store ------------------------------------------------------------------------
    /// The shared store, opened on first use from `<writable folder>/settings.json`.
    static UserDefault* getInstance();
    /// Flush the shared store, then open it from `filePath` ("" = settings.json in the
    /// writable folder). The host's --data-dir and tests use it. Other threads must not write
    /// while it runs; the pointer from getInstance() stays valid.
    static void reopen(const std::string& filePath = "");
    /// The settings file's full path ("" after reset()).
    std::string getFilePath() const;

    // ---- reads ----------------------------------------------------------------------------
    /// The value under `key`, or `defaultValue` when unset or stored with another type.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    /// The value as text ("true", "false", a number, or the text itself) whatever its type;
    /// false when unset. For scripts and the trace.
    bool getValueText(const std::string& key, std::string& out) const;

    // ---- writes ---------------------------------------------------------------------------
    /// Store a value; every thread reads it at once, the file follows behind the scenes.
    /// A key or text that is not valid UTF-8, or a key holding NUL, cannot go into the file:
    /// it is refused with a warning.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    // ---- persistence ----------------------------------------------------------------------
    /// Block until every write so far is on disk (two fsyncs, about 1 ms). True when it is
    /// (or nothing was pending); false when the file could not be written (logged), in which
    /// case the next write or flush tries again.
    bool flush();
    /// File replaces done since the store was opened (diagnostics, tests of coalescing).
    uint64_t getSaveCount() const;

    // ---- observers ------------------------------------------------------------------------
    /// Hears every write as (key, value as text, see getValueText), on the writing thread,
    /// after the value is stored. For the trace and tests.
    using Observer = std::function<void(const std::string& key, const std::string& value)>;
    /// Returns an id for removeObserver.
    static int addObserver(Observer fn);
    static void removeObserver(int id);

    // ---- tests ----------------------------------------------------------------------------
    /// Flush, then forget the file and every value: the store keeps writes in memory only,
    /// until the next reopen(). Gives each test a clean store that never touches the
    /// user's own settings.
    static void reset();

    /// The file name in the writable folder, and the suffix of a damaged file set aside.
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kDamagedSuffix = ".damaged";

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault();
    static UserDefault& shared();
    // *Locked run with mutex_ held; openLocked returns the warnings to log once it is released.
    std::vector<std::string> openLocked(const std::string& path);
    void waitUntilSavedLocked(std::unique_lock<std::mutex>& lock);
    template <typename T>
    T read(const std::string& key, const T& defaultValue) const;
    void store(const std::string& key, SettingValue value);
    void notify(const std::string& key, const SettingValue& value);
    void writerLoop();
    /// Write the file once from a snapshot; the lock is released while the file is written.
    /// On the writer thread, or in place in a build without threads.
    void saveLocked(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_;   // the writer waits for work
    std::condition_variable saved_;  // flush() waits for the writer
    SettingsMap values_;
    std::string path_;
    uint64_t version_ = 0;       // bumped by every change
    uint64_t savedVersion_ = 0;  // the last version the writer handled
    bool lastSaveOk_ = true;
    bool writing_ = false;
    bool stopping_ = false;
    uint64_t saveCount_ = 0;
    bool failing_ = false;  // the last save failed (only the saver touches it)
    std::thread writer_;
    mutable std::set<std::string> warnedKeys_;
    std::atomic<bool> opened_{false};

    struct ObserverEntry {
        int id;
        Observer fn;
    };
    using ObserverList = std::vector<ObserverEntry>;
    // Copy-on-write: a write takes the current list under the lock and calls it outside.
    std::mutex observerMutex_;
    std::shared_ptr<const ObserverList> observers_ = std::make_shared<ObserverList>();
    int nextObserverId_ = 1;
};

}  // namespace eng
