# The frame (game/frame) and the scene-file helpers (game/scenefile) lie under the scenes, the
# promotion and the app: the scenes build on them, never the other way round. An include from
# either up into those rooms would bring a circle back.
file(GLOB_RECURSE sources "${GAME}/frame/*" "${GAME}/scenefile/*")
set(upward "")
foreach(f IN LISTS sources)
  file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/(scenes|promotion|app)/")
  foreach(hit IN LISTS hits)
    string(APPEND upward "\n${f}: ${hit}")
  endforeach()
endforeach()
if(upward)
  message(FATAL_ERROR "the frame includes from the rooms above it:${upward}")
endif()
