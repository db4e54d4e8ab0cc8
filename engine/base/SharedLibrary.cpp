/*
 * Wraps the dynamic loader: opening resolves undefined symbols at once and keeps the library's own
 * out of the global scope.
 */
#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

void* openSharedLibrary(const char* soname, std::string& error) {
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        error = why ? why : std::string("cannot load ") + soname;
    }
    return library;
}

void* sharedLibrarySymbol(void* library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

}  // namespace eng
