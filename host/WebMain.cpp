// The browser build's program: the page (host/web/salon-page.js) passes the same command line the
// desktop's `salon` takes, built from the page's address.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "host/run/Options.h"
#include "host/run/WebRunner.h"

namespace {
// Frames of a script run before the page shows one (`?speed=N`); 1 plays it in real time.
EM_JS(int, framesPerAnimationFrame, (), { return Module.salonFramesPerShow || 1; });
}  // namespace

int main(int argc, char** argv) {
    host::Options options;
    std::string error;
    if (!host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    return host::runWeb(options, framesPerAnimationFrame());
}
