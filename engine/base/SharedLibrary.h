#pragma once
// Libraries opened when first needed: every library a program links is loaded and relocated
// before main(), and the audio and HTTP ones bring dozens of their own that a headless run
// never uses. A library opened here stays loaded until the process ends.
#include <string>

namespace eng {

/// Open the library `soname` ("libcurl.so.4"); null with `error` set when it cannot be loaded.
void* openSharedLibrary(const char* soname, std::string& error);
/// The address of `name` in a library from openSharedLibrary, or null.
void* sharedLibrarySymbol(void* library, const char* name);

/// Fill `slot` (a function pointer) with the symbol `name` of `library`; false when missing.
template <typename Fn>
bool loadSymbol(void* library, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(sharedLibrarySymbol(library, name));
    return slot != nullptr;
}

}  // namespace eng
