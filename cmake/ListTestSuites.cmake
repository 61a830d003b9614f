# Runs at CTest time (from the include file kelvor_test_folder writes): lists the GoogleTest cases of one
# test program and writes the CTest file that registers them. Each suite runs as one CTest test
# (<Suite>.*, one process for all its cases), because starting a sanitised Qt test program costs more
# than most cases; the suites named in SEPARATE run one process per case (<Suite>.<Case>), so that their
# long cases spread over the cores, and are started first; the suites named in SERIAL measure how soon the
# window answers and run while no other test runs; the suites named in PRINTING print through the run's
# shared LibreOffice, whose folder is PRINT_SERVER (the fixture PrintServer). The suites and cases named in
# LONG (<Suite> or <Suite>.<Case>) take the longest: their cost makes CTest start them before the rest, so
# that no long test starts last (a clean tree has no times of earlier runs to go by). A disabled case is
# registered as disabled.
#   cmake -DPROGRAM=<test program> -DWORKDIR=<folder> -DSEPARATE=<suites> -DSERIAL=<suites>
#         -DPRINTING=<suites> -DLONG=<suites and cases> -DPRINT_SERVER=<folder> -DENVIRONMENT=<k=v;...>
#         -DTIMEOUT=<seconds> -DCTEST_FILE=<file to write> -P ListTestSuites.cmake
cmake_policy(VERSION 3.25)

# Listing runs no test: the leak check at its end is left out.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
                        "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 120
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${listed}):\n${listing}\n${errors}")
endif()

# The CTest file's text: a test and its properties, each argument in a bracket argument.
function(_write_test name filter disabled cost)
  set(text "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
  string(REGEX REPLACE "\\..*$" "" suite "${name}")
  set(environment "${ENVIRONMENT}")
  if(suite IN_LIST PRINTING)
    list(APPEND environment "KELVOR_PRINT_SERVER=${PRINT_SERVER}")
  endif()
  if(NOT disabled AND (suite IN_LIST LONG OR name IN_LIST LONG))
    set(cost 1500)
  endif()
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
                     " ENVIRONMENT [==[${environment}]==] TIMEOUT ${TIMEOUT} COST ${cost}")
  if(suite IN_LIST PRINTING)
    string(APPEND text " FIXTURES_REQUIRED PrintServer")
  endif()
  if(suite IN_LIST SERIAL)
    string(APPEND text " RUN_SERIAL TRUE")
  endif()
  if(disabled)
    string(APPEND text " DISABLED TRUE")
  elseif(NOT name MATCHES "\\.\\*$")
    # A case of its own that skips itself is told as skipped; a suite passes when its other cases do.
    string(APPEND text " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND text ")\n")
  file(APPEND "${CTEST_FILE}.new" "${text}")
endfunction()

function(_write_suite suite cases)
  set(enabled 0)
  foreach(case IN LISTS cases)
    string(REGEX REPLACE "^DISABLED_" "" shown "${case}")
    string(COMPARE NOTEQUAL "${shown}" "${case}" disabled)
    # A disabled case does not run under its suite's filter: it is registered on its own, as disabled.
    if(disabled)
      _write_test("${suite}.${shown}" "${suite}.${case}" TRUE 0)
    elseif(suite IN_LIST SEPARATE)
      _write_test("${suite}.${shown}" "${suite}.${case}" FALSE 1000)
    else()
      math(EXPR enabled "${enabled} + 1")
    endif()
  endforeach()
  if(enabled GREATER 0 AND NOT suite IN_LIST SEPARATE)
    _write_test("${suite}.*" "${suite}.*" FALSE ${enabled})
  endif()
endfunction()

file(WRITE "${CTEST_FILE}.new" "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite)
set(cases)
foreach(line IN LISTS lines)
  # A typed or parameterised case carries a comment after its name.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    if(suite)
      _write_suite("${suite}" "${cases}")
    endif()
    set(suite "${CMAKE_MATCH_1}")
    set(cases)
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$")
    list(APPEND cases "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(suite)
  _write_suite("${suite}" "${cases}")
endif()
file(RENAME "${CTEST_FILE}.new" "${CTEST_FILE}")
