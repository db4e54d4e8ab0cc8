# Runs salon with ARGS (a ;-list) and checks its exit code and that stderr matches MESSAGE.
execute_process(COMMAND ${SALON} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL ${CODE})
  message(FATAL_ERROR "exit code ${rc}, expected ${CODE}: ${err}")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "stderr does not say \"${MESSAGE}\": ${err}")
endif()
