# Runs a script twice with the same seed into fresh data folders and compares the traces and
# the observations.
file(MAKE_DIRECTORY ${WORK})
foreach(run 1 2)
  file(REMOVE_RECURSE ${WORK}/data${run})
  execute_process(COMMAND ${SALON} --headless --script ${SCRIPT} --seed 7 --data-dir ${WORK}/data
                          --resources ${RESOURCES} --trace ${WORK}/trace${run}.jsonl
                          --observe ${WORK}/observe${run}.jsonl
                  RESULT_VARIABLE rc)
  file(REMOVE_RECURSE ${WORK}/data)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc}")
  endif()
endforeach()
# Both runs wrote the same non-trivial file of this kind.
function(expect_same kind first_file second_file)
  file(READ ${first_file} first)
  file(READ ${second_file} second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "the two ${kind}s differ: ${first_file} ${second_file}")
  endif()
  string(LENGTH "${first}" size)
  if(size LESS 200)
    message(FATAL_ERROR "the ${kind} is too short to mean anything")
  endif()
endfunction()

expect_same(trace ${WORK}/trace1.jsonl ${WORK}/trace2.jsonl)
expect_same(observation ${WORK}/observe1.jsonl ${WORK}/observe2.jsonl)
