# Runs salon with ARGS (a ;-list) under the dynamic loader's file log and fails when one of
# the libraries in ABSENT (a ;-list of name fragments) was loaded, at start or later.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${SALON} ${ARGS}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}: ${err}")
endif()
if(NOT err MATCHES "file=libSDL2-2")
  message(FATAL_ERROR "the loader's file log is missing (LD_DEBUG=files not honoured?)")
endif()
foreach(name ${ABSENT})
  if(err MATCHES "file=${name}")
    message(FATAL_ERROR "${name} was loaded")
  endif()
endforeach()
