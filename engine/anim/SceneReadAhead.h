#pragma once
// A scene's files parsed before they are asked for: a thread of its own reads and parses a list
// of scene files, the files they include and the particle files they name, into the scene-file
// and particle-file caches (engine/anim/SceneFileCache.h, engine/particles/ParticleFileCache.h),
// so the frame that builds a scene finds its files parsed. Requests change in nothing but their
// speed: each still reads the file, a file changed since it was parsed ahead is parsed again,
// and every warning and error is reported by the request, exactly as without reading ahead
// (the thread reports nothing). Last, it looks up the other files the game names, so a
// scene's first build finds them without searching the folders (engine/services/FileLookups.h).
//
// The names are found through the search paths as they are at start(); a name not found or
// not readable is left to its request. Stopped and joined by stop() or the destructor, which
// wait at most for the file being parsed. A build without threads reads nothing ahead.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class SceneReadAhead {
public:
    SceneReadAhead() = default;
    /// Stops the thread (see stop()).
    ~SceneReadAhead();
    SceneReadAhead(const SceneReadAhead&) = delete;
    SceneReadAhead& operator=(const SceneReadAhead&) = delete;

    /// Read and parse `sceneFiles` (names as the game asks for them), in this order, then
    /// `particleFiles` and the particle files the scene files name, on a thread, then look up
    /// `otherFiles`, the images and fonts the scene files name and the particle files' images
    /// (FileLookups keeps where they are and the images' sizes); a run still going is stopped first.
    void start(std::vector<std::string> sceneFiles, std::vector<std::string> particleFiles = {},
               std::vector<std::string> otherFiles = {});
    /// Stop after the file being parsed, and wait for the thread.
    void stop();
    /// Wait until every file was read (or the run was stopped).
    void wait();

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace eng
