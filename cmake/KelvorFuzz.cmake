# The fuzz targets are built by test.sh in a clang build folder of their own (KELVOR_FUZZ_BUILD_DIR); a
# test only runs one on a fixed count of new inputs from its seeds (RunFuzzer.cmake), and is skipped when it
# was not built (no clang).
set(KELVOR_FUZZ_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/fuzz CACHE PATH
    "The clang build folder holding the fuzz targets the tests run")

# RUNS is the count of new inputs a run tries: where the target's coverage of its code stops growing
# from the seeds alone (measured from the seeds: each target reaches within a few percent of the edges a
# run of 15 s reaches), and a few seconds of one core on an idle machine.
#   kelvor_fuzz_test(<test name> <fuzz target> <seed folder under fuzz/seeds> RUNS <inputs> [DICT <file>]
#                    [MAX_LEN <bytes>])
function(kelvor_fuzz_test test fuzzer seeds)
  cmake_parse_arguments(ARG "" "RUNS;DICT;MAX_LEN" "" ${ARGN})
  if(NOT ARG_RUNS)
    message(FATAL_ERROR "kelvor_fuzz_test(${test}): RUNS is not given")
  endif()
  set(extra)
  if(ARG_DICT)
    list(APPEND extra -DDICT=${ARG_DICT})
  endif()
  if(ARG_MAX_LEN)
    list(APPEND extra -DMAX_LEN=${ARG_MAX_LEN})
  endif()
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DFUZZER=${KELVOR_FUZZ_BUILD_DIR}/bin/${fuzzer}
            -DSEEDS=${PROJECT_SOURCE_DIR}/fuzz/seeds/${seeds} -DCORPUS=${CMAKE_BINARY_DIR}/fuzz-runs/${fuzzer}/corpus
            -DRUNS=${ARG_RUNS} ${extra} -P ${PROJECT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
  set_tests_properties(${test} PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "is not built")
endfunction()
