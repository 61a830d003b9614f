# Runs one built fuzz target from its seeds and the inputs earlier runs kept, then on RUNS new inputs it
# makes from them; test.sh builds the targets with clang before the tests run. A count of inputs, not a
# time, so that a run explores as far on a loaded machine as on an idle one. A target that is not built is
# reported as skipped.
#   cmake -DFUZZER=<target's path> -DSEEDS=<folder> -DCORPUS=<working folder> -DRUNS=<n>
#         [-DDICT=<dictionary>] [-DMAX_LEN=<bytes>] -P RunFuzzer.cmake
foreach(var FUZZER SEEDS CORPUS RUNS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzzer.cmake: ${var} is not set")
  endif()
endforeach()

if(NOT EXISTS ${FUZZER})
  message("${FUZZER} is not built (test.sh builds the fuzz targets when clang is installed): skipped")
  return()
endif()

set(options)
if(DEFINED DICT)
  list(APPEND options -dict=${DICT})
endif()
if(DEFINED MAX_LEN)
  list(APPEND options -max_len=${MAX_LEN})
endif()

# New inputs go to a working corpus; the committed seeds stay as they are. A failing input is written
# into the working corpus's folder.
file(MAKE_DIRECTORY ${CORPUS})
get_filename_component(artifacts ${CORPUS} DIRECTORY)
# The fuzzer counts the inputs it reads at its start among its runs: they are added, so that a corpus that
# grew over earlier runs still leaves RUNS new ones.
file(GLOB kept ${CORPUS}/* ${SEEDS}/*)
list(LENGTH kept read)
math(EXPR runs "${RUNS} + ${read}")
execute_process(
  COMMAND ${FUZZER} -runs=${runs} -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10
          -print_final_stats=1 -artifact_prefix=${artifacts}/ ${options} ${CORPUS} ${SEEDS}
  WORKING_DIRECTORY ${artifacts}
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a failing input (see the crash- file in ${artifacts})")
endif()
