#pragma once
// The autoplay tour's steps inside dress-up: one item of each category, the rate popup that
// the cap brings, then a photo that the host stand-in copies to its gallery.
#include <functional>
#include <ostream>
#include <string>

namespace host {

/// Script lines for the dress-up scene of `girl` (1 or 2), from just after it was entered
/// until it is ready for "home"; `shot(name)` adds a screenshot line.
void dressUpTour(std::ostream& s, int girl, const std::function<void(const std::string&)>& shot);

}  // namespace host
