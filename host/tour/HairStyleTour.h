#pragma once
// The autoplay tour's lines for the hair style scene: from the wet hair to a chosen style.
#include <functional>
#include <ostream>
#include <string>

namespace host {

/// Play the hair style of girl 1 or 2 (on screen, its overlay gone) to a chosen style,
/// calling `shot` with a name after each tool; the scene stays open at the end.
void hairStyleTour(std::ostream& s, int girl, const std::function<void(const std::string&)>& shot);

}  // namespace host
