#pragma once
// Screen capture: the rendered screen written as a PNG under the writable folder.
#include <functional>
#include <string>

namespace eng {

/// Called with whether the file was written and its full path.
using CaptureCallback = std::function<void(bool ok, const std::string& path)>;

/// At the end of the current frame (which is drawn even when the host draws only on request),
/// write the screen as `fileName` (relative, e.g. "photo.png") under the writable folder, then
/// call `done` on the main thread. The file appears complete or not at all: it is written under
/// a temporary name and renamed. Call on the main thread. A name that is empty, absolute or
/// climbs out with ".." reports ok = false.
void captureScreen(const std::string& fileName, CaptureCallback done);

/// Remove the temporary files of captures of `fileName` that a process killed mid-capture left
/// under the writable folder (those of processes still running are kept). Call at start-up.
void removeCaptureLeftovers(const std::string& fileName);

/// Hear every capture's outcome (the trace); called before the capture's own callback.
int addCaptureObserver(CaptureCallback fn);
void removeCaptureObserver(int id);

}  // namespace eng
