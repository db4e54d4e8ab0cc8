#pragma once
// The autoplay tour's make-up steps: one item of each category onto the girl.
#include <functional>
#include <ostream>
#include <string>

namespace host {

/// Script lines that, from the moment the make-up scene is on screen, wait out its overlay
/// and the host's card, then put one lip colour, blush, eye shadow and lens colour on her,
/// calling `shot` with a name after each landing. Ends with the scene idle, taps open.
void makeUpTour(std::ostream& s, const std::function<void(const std::string&)>& shot);

}  // namespace host
