// A capture killed midway leaves "<file>.tmp<pid>" under the writable folder; the next start-up
// removes those of processes that are gone and keeps those of captures still running.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ScreenCapture.h"
#include "engine/services/FileUtils.h"

namespace fs = std::filesystem;

namespace {

pid_t aFinishedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(CaptureLeftovers, OnlyTheTemporariesOfGoneProcessesAreRemoved) {
    const fs::path dir = fs::temp_directory_path() / ("salon-capture-leftovers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::FileUtils::getInstance()->setWritablePath(dir.string());
    const std::string gone = std::to_string(aFinishedProcess());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> kept = {
        "photo.png",                     // the picture itself
        "photo.png.tmp" + running,       // a capture of a process still running
        "photo.png.tmpx" + gone,         // not a pid
        "other.png.tmp" + gone,          // another file's
        "settings.json.tmp",
    };
    for (const std::string& name : kept) std::ofstream(dir / name) << "x";
    std::ofstream(dir / ("photo.png.tmp" + gone)) << "half a picture";

    eng::removeCaptureLeftovers("photo.png");

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
    std::vector<std::string> expected = kept;
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    eng::FileUtils::getInstance()->reset();
    fs::remove_all(dir);
}

}  // namespace
