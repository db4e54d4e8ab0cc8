/*
 * Captures the screen in two stages. The request checks the name and prepares the director and
 * renderer for the coming frame; a callback queued for the end of that frame then reads the
 * pixels, writes them under a temporary name and renames the result. The observers in the shared
 * list hear the outcome first, then the requester. A separate sweep deletes temporary files of
 * dead processes, which works only while it parses the same name pattern that the writer builds.
 */
#include "engine/render/ScreenCapture.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// Walks the name one '/'-separated part at a time and refuses a part that is exactly "..":
// "a/../b.png" fails, while "a..b.png" passes because its dots are within a longer part.
bool staysInside(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

constexpr const char* kTempInfix = ".tmp";  // "<file>.tmp<pid>"

std::string tempPathFor(const std::string& path) { return path + kTempInfix + std::to_string(::getpid()); }

// The pid of "<fileName>.tmp<pid>", or 0 when `name` is not such a name.
pid_t tempOwner(const std::string& name, const std::string& fileName) {
    const std::string head = fileName + kTempInfix;
    // At most nine digits are accepted, so the largest value, 999999999, still fits a 32-bit pid_t
    // and the sum below cannot overflow. "photo.png.tmp" with no digits gives 0 too.
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0 || name.size() - head.size() > 9) return 0;
    pid_t pid = 0;
    for (size_t i = head.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Signal 0 delivers nothing and only tests for the process. A failure with EPERM means it exists
// under another user, so only ESRCH counts as gone.
bool processIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

bool writeCapture(const std::string& path) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    ENG_FAIL_IF(!renderer, false, "capture \"%s\": no renderer attached", path.c_str());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ENG_FAIL_IF(!renderer->readPixels(rgba, w, h), false, "capture \"%s\": the frame could not be read", path.c_str());
    const size_t slash = path.rfind('/');
    ENG_FAIL_IF(slash != std::string::npos && !makeDirectories(path.substr(0, slash)), false,
                "capture \"%s\": cannot create its folder", path.c_str());
    // The temporary file sits in the target's own folder, which keeps the rename within one
    // directory, and the pid keeps two processes from writing the same one.
    const std::string temp = tempPathFor(path);
    if (!writePng(temp, w, h, rgba)) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        log(LogLevel::Error, "capture \"%s\": %s", path.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::pair<int, CaptureCallback>>& observers() {
    static std::vector<std::pair<int, CaptureCallback>> list;
    return list;
}

}  // namespace

void removeCaptureLeftovers(const std::string& fileName) {
    if (!staysInside(fileName)) return;
    namespace fs = std::filesystem;
    const fs::path full = fs::path(FileUtils::getInstance()->getWritablePath()) / fileName;
    const std::string name = full.filename().string();
    std::error_code ec;
    // With the error_code overloads a missing folder does not throw: `ec` is set and the loop body
    // never runs.
    for (fs::directory_iterator it(full.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = tempOwner(it->path().filename().string(), name);
        // This process's own pid is skipped because its file may belong to a capture still being
        // written. A pid taken over by a new process also reads as running, so that file stays.
        if (owner <= 0 || owner == ::getpid() || !processIsGone(owner)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) log(LogLevel::Info, "capture: removed %s, left by a capture cut short", it->path().c_str());
    }
}

// Ids count up from 1 and are not handed out again after a removal, so a stale id matches nothing.
int addCaptureObserver(CaptureCallback fn) {
    static int nextId = 1;
    observers().emplace_back(nextId, std::move(fn));
    return nextId++;
}

void removeCaptureObserver(int id) {
    auto& list = observers();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == id) {
            list.erase(it);
            return;
        }
}

void captureScreen(const std::string& fileName, CaptureCallback done) {
    Director* director = Director::getInstance();
    const bool safe = staysInside(fileName);
    const std::string path = safe ? FileUtils::getInstance()->getWritablePath() + fileName : fileName;
    if (!safe) log(LogLevel::Error, "capture \"%s\": not a file name under the writable folder", fileName.c_str());
    // The frame has to be asked for and kept before it is finished, so this happens now and not in
    // the callback. A refused name needs no frame.
    if (safe) {
        director->requestDraw();
        director->drawWithoutOverlay();
        if (Renderer* r = director->getRenderer()) r->keepNextFrame();
    }
    // Queued for a refused name as well, so observers and `done` always get their answer from the
    // end of a frame, never from inside this call. Everything is captured by value because the
    // lambda outlives this function's locals.
    director->runAtEndOfFrame([safe, path, done = std::move(done)] {
        const bool ok = safe && writeCapture(path);
        const auto watching = observers();  // an observer may remove itself
        for (const auto& o : watching) o.second(ok, path);
        if (done) done(ok, path);
    });
}

}  // namespace eng
