# With the parental gate on, a monkey that taps the links again and again (and the gate's own
# keys, since it aims at named nodes) opens nothing: no "url" event in its trace.
execute_process(COMMAND ${SALON} --headless --parental-gate --monkey ${EVENTS} --seed ${SEED} --data-dir ${WORK}
                        --trace ${WORK}/trace.jsonl --resources ${RESOURCES}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the monkey run exited ${code}:\n${err}")
endif()
file(STRINGS ${WORK}/trace.jsonl opened REGEX "\"event\":\"url\"")
if(opened)
  message(FATAL_ERROR "links opened past the gate:\n${opened}")
endif()
message(STATUS "no link opened")
