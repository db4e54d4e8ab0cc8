#pragma once
// The autoplay tour's lines for the hair spa: every tool in turn, the foam rubbed in, a
// screenshot after each step, until the next button's hint loops.
#include <functional>
#include <ostream>
#include <string>

namespace host {

/// Script lines that play the running hair spa from its entry to the end; `shot(name)`
/// writes a screenshot line when the tour takes screenshots.
void hairSpaTour(std::ostream& s, const std::function<void(const std::string&)>& shot);

}  // namespace host
