#include "engine/render/ScreenCapture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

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

bool writeCapture(const std::string& path) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log(LogLevel::Error, "capture \"%s\": no renderer attached", path.c_str());
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer->readPixels(rgba, w, h)) {
        log(LogLevel::Error, "capture \"%s\": the frame could not be read", path.c_str());
        return false;
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && !makeDirectories(path.substr(0, slash))) {
        log(LogLevel::Error, "capture \"%s\": cannot create its folder", path.c_str());
        return false;
    }
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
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
    if (safe) {
        director->requestDraw();
        director->drawWithoutOverlay();
        if (Renderer* r = director->getRenderer()) r->keepNextFrame();
    }
    director->runAtEndOfFrame([safe, path, done = std::move(done)] {
        const bool ok = safe && writeCapture(path);
        const auto watching = observers();  // an observer may remove itself
        for (const auto& o : watching) o.second(ok, path);
        if (done) done(ok, path);
    });
}

}  // namespace eng
