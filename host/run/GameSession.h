#pragma once
// One run of the game inside the desktop host: the services set up from the options, the
// observers wired to the trace, the host stand-in, and the launch as the platform does it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "host/standin/HostStandIn.h"
#include "host/record/Observation.h"
#include "host/run/Options.h"
#include "host/record/RecentRecords.h"
#include "host/record/Trace.h"

namespace host {

class GameSession {
public:
    /// Set up every service from `options`; false with `error` when that cannot be done.
    bool start(const Options& options, std::string& error);
    /// The platform's init hook and the launch. False when the game refused to launch.
    bool launch();
    /// Stop observing, flush the settings, release the engine (the game's scenes exit).
    void finish();
    ~GameSession() { finish(); }

    HostStandIn* standIn() { return standIn_.get(); }
    Trace& trace() { return trace_; }
    /// The exit code the game asked for (the exit dialog's "yes"), when it did.
    bool endRequested() const { return endRequested_; }
    int exitCode() const { return exitCode_; }
    /// The latest sound events, numbered from the start in order.
    const RecentRecords<eng::AudioEvent>& sounds() const { return sounds_; }
    /// The latest links the game opened.
    const RecentRecords<std::string>& urls() const { return urls_; }
    /// The name of the scene on screen (the incoming one during a transition).
    static std::string runningSceneName();
    /// Where the resources were found.
    const std::string& resourceDir() const { return resourceDir_; }
    /// Where the stand-in's gallery keeps the photos ("gallery" in the data folder).
    const std::string& galleryDir() const { return galleryDir_; }

private:
    void watchScenes();

    Trace trace_;
    Observation observation_;
    std::unique_ptr<HostStandIn> standIn_;
    RecentRecords<eng::AudioEvent> sounds_;
    RecentRecords<std::string> urls_;
    std::vector<int> platformObservers_;
    int audioObserver_ = 0, settingsObserver_ = 0, frameObserver_ = 0, captureObserver_ = 0, observeObserver_ = 0;
    bool started_ = false;
    bool endRequested_ = false;
    int exitCode_ = 0;
    std::string lastScene_;
    bool lastInTransition_ = false;
    std::string resourceDir_;
    std::string galleryDir_;
};

/// The resources folder: `--resources`, else beside the program or in the source tree.
std::string findResourceDir(const std::string& given, const char* argv0);

}  // namespace host
