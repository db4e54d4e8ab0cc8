#pragma once
// Writing the next drawn frame to a PNG in a folder of the user's choosing.
#include <string>

namespace host {

/// Draw the current frame at its end and write it as DIR/NAME.png (temporary name, then
/// rename). Must be called before the frame's mainLoop. False when it cannot be arranged.
bool screenshotAtEndOfFrame(const std::string& dir, const std::string& name, std::string& error);

}  // namespace host
