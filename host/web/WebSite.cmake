# The browser build's site: salon.js, salon.wasm, salon.data (the resources) and the page.
set(SALON_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the browser build's page and files go")
set(_page ${CMAKE_CURRENT_SOURCE_DIR}/web)

add_executable(salon_web ${CMAKE_CURRENT_SOURCE_DIR}/WebMain.cpp)
target_link_libraries(salon_web PRIVATE salon_host salon_warnings)
set_target_properties(salon_web PROPERTIES
  OUTPUT_NAME salon SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SALON_WEB_SITE})
target_link_options(salon_web PRIVATE
  # The scripted runs keep their call stack across the browser's animation frames.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS,IDBFS -lidbfs.js
  # SDL2's audio resumes the browser's audio context through these library functions (a file:
  # their names begin with "$", which no shell passes on intact).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_page}/library-functions.json
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
  --preload-file ${CMAKE_SOURCE_DIR}/resources@/resources
  --exclude-file "*.DS_Store")
# The data file follows the resources: relink when any of them changes.
file(GLOB_RECURSE _resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_property(TARGET salon_web APPEND PROPERTY LINK_DEPENDS ${_resources})

foreach(_file index.html salon.css salon-page.js)
  configure_file(${_page}/${_file} ${SALON_WEB_SITE}/${_file} COPYONLY)
endforeach()
