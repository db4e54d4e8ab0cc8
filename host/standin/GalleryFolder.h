#pragma once
// The stand-in gallery's folder: photo-1.png, photo-2.png, ... kept across runs. A copy is
// written under a temporary name and renamed, so a photo is whole or absent.
#include <string>

namespace host {

/// The file the next photo gets in `dir`: photo-N.png with N one more than the highest
/// already there (photo-1.png in an empty or missing folder), so no earlier photo is replaced.
std::string nextPhotoPath(const std::string& dir);

/// Remove the temporary files that copies cut short (the process killed) left in `dir`.
void removeUnfinishedPhotos(const std::string& dir);

}  // namespace host
