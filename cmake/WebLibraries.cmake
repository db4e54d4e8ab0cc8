# The browser build's libraries, built for WebAssembly by scripts/build-web-libs into
# SALON_WEB_PREFIX. Emscripten's toolchain confines find_package and pkg-config to its own
# sysroot, so each library is named by path, under the same target names the desktop's
# pkg-config lookups give the rest of the tree.
if(NOT SALON_WEB_PREFIX)
  message(FATAL_ERROR "SALON_WEB_PREFIX must name the folder scripts/build-web-libs printed")
endif()
set(_lib ${SALON_WEB_PREFIX}/lib)
set(_inc ${SALON_WEB_PREFIX}/include)

function(salon_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
endfunction()

# No worker threads in the browser build: everything runs on the page's main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

salon_web_library(PkgConfig::JANSSON INCLUDES ${_inc} LIBS ${_lib}/libjansson.a)
salon_web_library(PkgConfig::XML2 INCLUDES ${_inc}/libxml2 LIBS ${_lib}/libxml2.a)
salon_web_library(PkgConfig::PNG INCLUDES ${_inc} LIBS "${_lib}/libpng16.a;${_lib}/libz.a")
salon_web_library(PkgConfig::SDL2 INCLUDES "${_inc}/SDL2;${_inc}"
  LIBS "${_lib}/libSDL2_mixer.a;${_lib}/libSDL2_ttf.a;${_lib}/libfreetype.a;${_lib}/libSDL2.a")
# SDL_mixer is linked in (the desktop loads it at run time): its headers sit with SDL2's.
set(SDL2_MIXER_INCLUDE_DIRS ${_inc}/SDL2)
# No HTTP client library: the browser build answers every request as unreachable.
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
set(CURL_INCLUDE_DIRS "")
