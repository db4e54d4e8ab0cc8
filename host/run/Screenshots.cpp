/*
 * Captures a frame in two stages: screenshotAtEndOfFrame checks what it can and asks for the draw,
 * then writeFrame reads the pixels and writes the PNG once the frame has ended. Early problems
 * come back in error, later ones through done or on stderr.
 */
#include "host/run/Screenshots.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace host {

namespace {

// The last finished frame as the PNG at `path`; "" when written, else what went wrong.
std::string writeFrame(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    eng::Renderer* r = eng::Director::getInstance()->getRenderer();
    if (!r || !r->readPixels(rgba, w, h)) return "screenshot " + path + ": no pixels";
    // The picture gets its final name only when complete, so a reader of path does not meet half a
    // PNG.
    const std::string temp = path + ".part";
    std::error_code ec;
    if (!eng::writePng(temp, w, h, rgba)) {
        std::filesystem::remove(temp, ec);
        return "screenshot " + path + ": cannot write";
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Taken before the remove below, which reuses ec and would overwrite the reason.
        const std::string why = ec.message();
        std::filesystem::remove(temp, ec);
        return "screenshot " + path + ": cannot rename: " + why;
    }
    return "";
}

}  // namespace

bool screenshotAtEndOfFrame(const std::string& dir, const std::string& name, std::string& error, ScreenshotDone done) {
    eng::Director* d = eng::Director::getInstance();
    if (dir.empty()) {
        error = "no --screenshots folder given";
        return false;
    }
    if (!d->getRenderer()) {
        error = "no renderer";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
    d->getRenderer()->keepNextFrame();
    // A headless run does not draw every frame, so this one has to be asked for.
    d->requestDraw();
    d->runAtEndOfFrame([path, done = std::move(done)] {
        const std::string failure = writeFrame(path);
        if (done) done(failure);
        else if (!failure.empty()) std::fprintf(stderr, "salon: %s\n", failure.c_str());
    });
    return true;
}

}  // namespace host
