# Runs salon with ARGS (a ;-list) on a fresh data folder WORK and checks that it ends with 0
# and that the photo reached the gallery there as PHOTO (a path under WORK).
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${SALON} ${ARGS} --data-dir ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
if(NOT EXISTS "${WORK}/${PHOTO}")
  file(GLOB_RECURSE found RELATIVE "${WORK}" "${WORK}/*")
  message(FATAL_ERROR "no ${PHOTO} in the data folder; it holds: ${found}")
endif()
