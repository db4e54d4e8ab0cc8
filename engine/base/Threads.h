#pragma once
// Whether this build may start threads of its own. The browser build runs on the page's main
// thread only: work that goes to a thread elsewhere runs in place there.
namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace eng
