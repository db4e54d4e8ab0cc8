#pragma once
// Writing the next drawn frame to a PNG in a folder of the user's choosing.
#include <functional>
#include <string>

namespace host {

/// Hears how a screenshot went at the frame's end: "" when it was written, else why not.
using ScreenshotDone = std::function<void(const std::string& failure)>;

/// Draw the current frame at its end and write it as DIR/NAME.png (temporary name, then
/// rename). Must be called before the frame's mainLoop. False when it cannot be arranged.
/// Without `done` a failure at the frame's end is printed on stderr.
bool screenshotAtEndOfFrame(const std::string& dir, const std::string& name, std::string& error,
                            ScreenshotDone done = {});

}  // namespace host
