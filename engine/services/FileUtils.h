#pragma once
// Finding and reading files: a resource root, search paths under it, and the writable folder.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/FileLookups.h"

namespace eng {

class FileUtils {
public:
    FileUtils() = default;
    /// Where files are found, copied (what was found is not: the copy may serve another thread).
    FileUtils(const FileUtils& other);
    FileUtils& operator=(const FileUtils& other);

    /// The shared instance (one of the engine's services).
    static FileUtils* getInstance();
    /// The folder every relative name is looked up under (default: the working directory).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    /// Add a search path (relative to the root, or absolute), after the others or in front.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Full path of an existing regular file: absolute as given, else under each search path
    /// in order, else under the root. Empty when not found (no log: callers say what was missing).
    /// Always as the files are now: answers are remembered only while the folders they lie in
    /// are watched and unchanged (see FileLookups).
    std::string fullPathForFilename(const std::string& file) const;
    bool isFileExist(const std::string& file) const { return !fullPathForFilename(file).empty(); }
    /// Whole file as text; empty when missing.
    std::string getStringFromFile(const std::string& file) const;
    /// Whole file as bytes; false when missing or unreadable.
    bool getDataFromFile(const std::string& file, std::vector<uint8_t>& out) const;
    /// The folder the game may write to, with a trailing '/'; created on demand.
    /// Desktop default: $XDG_DATA_HOME/salon/ (or ~/.local/share/salon/).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    /// Back to the defaults (tests).
    void reset();
    /// How many times looking files up asked the file system (tests, benchmarks).
    uint64_t fileSystemLookups() const;

private:
    std::string search(const std::string& file, bool& kept) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    mutable std::mutex lock_;  // the read-ahead thread has its own copy; this guards the rest
    mutable int searchId_ = -1;  // FileLookups' number for root_ and searchPaths_; -1: not asked yet
};

/// True when `path` names an existing regular file.
bool isRegularFile(const std::string& path);
/// Create a folder and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir);

}  // namespace eng
