#pragma once
// `salon --check-assets`: load every file the game names, decode every image it loads, and look
// up every node and animation name its scenes use.
#include <string>

namespace host {

/// Check the resources under `resourceDir`; prints what is missing or damaged; 0 when nothing is, else 1.
int checkAssets(const std::string& resourceDir);

}  // namespace host
