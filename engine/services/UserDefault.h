#pragma once
// The settings store: bool, int and string values under string keys.
//
// Reads see every earlier write at once, from any thread. Writes are persisted behind the
// scenes: a writer thread replaces one JSON file in the writable folder atomically (temp
// file, fsync, rename), coalescing bursts of writes into one replace. flush() waits until
// everything written so far is on disk; the host calls it when the app goes to the
// background and before the process ends. A file that cannot be parsed is kept aside under
// another name and the store starts from defaults, with a warning.
#include <string>

namespace eng {

class UserDefault {
public:
    /// The shared store, opened on first use from the writable folder's settings file.
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    /// Block until every write so far is persisted; true when the file was written (or nothing was pending).
    bool flush();

    /// The settings file's full path.
    std::string getFilePath() const;
    /// Close the shared store (flushing it) and reopen it from `filePath` ("" = the default
    /// file in the writable folder). Tests and the host's --data-dir use this.
    static void reopen(const std::string& filePath = "");

    /// Observers of every write (key, value as text); for the trace. Returns an id.
    static int addObserver(void (*fn)(const std::string& key, const std::string& value, void* user), void* user);
    static void removeObserver(int id);

    /// The file name in the writable folder.
    static constexpr const char* kFileName = "settings.json";
};

}  // namespace eng
