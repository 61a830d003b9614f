# Runs after each link of a test program, and at CTest time when that listing is missing or stale (from the
# include file kelvor_test_folder writes): lists the GoogleTest cases of one test program and writes the CTest
# file that registers them. Starting a sanitised Qt test program and checking it for leaks at its end costs
# more than most cases, and on a loaded machine far more: the program's cases therefore run in SHARDS
# processes (<program>.<i>of<n>), each case dealt to them in turn so that the long suites spread over the
# cores. The suites named in SEPARATE run one process per case (<Suite>.<Case>), because each of their cases
# is long; the suites named in SERIAL measure how soon the window answers and run while no other test runs; a
# suite named in LONG runs as a process of its own (<Suite>.*) and a case named in LONG (<Suite>.<Case>)
# alone, and both start before the rest, so that no long test starts last (a clean tree has no times of
# earlier runs to go by). A process holding a case of the suites named in PRINTING prints through the run's
# shared LibreOffice, whose folder is PRINT_SERVER (the fixture PrintServer). A disabled case is not
# registered: it is the part of a test that a parent case runs in a child process of its own (a case that
# measures its memory, one on a full disk), so it runs inside that parent, and a run's summary lists only
# the tests that ran.
#   cmake -DPROGRAM=<test program> -DWORKDIR=<folder> -DSHARDS=<processes> -DSEPARATE=<suites>
#         -DSERIAL=<suites> -DPRINTING=<suites> -DLONG=<suites and cases> -DPRINT_SERVER=<folder>
#         -DENVIRONMENT=<k=v;...> -DTIMEOUT=<seconds> -DCTEST_FILE=<file to write> -P ListTestSuites.cmake
cmake_policy(VERSION 3.25)

# Listing runs no test: the leak check at its end is left out.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
                        "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 120
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${listed}):\n${listing}\n${errors}")
endif()

# The CTest file's text: a test running the cases `filter` names, and its properties, each argument in a
# bracket argument. `suites` are the suites of its cases; `single` is true for a test of one case, which is
# told as skipped when its case skips itself (a test of many passes when its other cases do).
function(_write_test name filter suites cost single)
  set(text "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
  set(environment "${ENVIRONMENT}")
  set(printing FALSE)
  set(serial FALSE)
  foreach(suite IN LISTS suites)
    if(suite IN_LIST PRINTING)
      set(printing TRUE)
    endif()
    if(suite IN_LIST SERIAL)
      set(serial TRUE)
    endif()
  endforeach()
  if(printing)
    list(APPEND environment "KELVOR_PRINT_SERVER=${PRINT_SERVER}")
  endif()
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
                     " ENVIRONMENT [==[${environment}]==] TIMEOUT ${TIMEOUT} COST ${cost}")
  if(printing)
    string(APPEND text " FIXTURES_REQUIRED PrintServer")
  endif()
  if(serial)
    string(APPEND text " RUN_SERIAL TRUE")
  endif()
  if(single)
    string(APPEND text " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND text ")\n")
  file(APPEND "${CTEST_FILE}.new" "${text}")
endfunction()

# Registers the cases of one suite that run apart from the shards, and adds the others to `pooled`
# (<Suite>.<Case>).
function(_write_suite suite cases)
  set(rest)
  foreach(case IN LISTS cases)
    if(case MATCHES "^DISABLED_")
      # Run by its parent case only (no filter of the run reaches it): left out of CTest's list.
      continue()
    elseif(suite IN_LIST SEPARATE OR "${suite}.${case}" IN_LIST LONG)
      set(cost 1000)
      if(suite IN_LIST LONG OR "${suite}.${case}" IN_LIST LONG)
        set(cost 1500)
      endif()
      _write_test("${suite}.${case}" "${suite}.${case}" "${suite}" ${cost} TRUE)
    else()
      list(APPEND rest "${suite}.${case}")
    endif()
  endforeach()
  list(LENGTH rest count)
  if(count EQUAL 0)
    return()
  endif()
  if(suite IN_LIST SERIAL OR suite IN_LIST LONG)
    set(cost ${count})
    if(suite IN_LIST LONG)
      set(cost 1500)
    endif()
    # The suite's cases that run alone are left out of its process.
    set(filter "${suite}.*")
    list(LENGTH cases all)
    if(NOT count EQUAL all)
      string(REPLACE ";" ":" filter "${rest}")
    endif()
    _write_test("${suite}.*" "${filter}" "${suite}" ${cost} FALSE)
  else()
    set(pooled ${pooled} ${rest} PARENT_SCOPE)
  endif()
endfunction()

file(WRITE "${CTEST_FILE}.new" "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite)
set(cases)
set(pooled)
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

# The shards: case i goes to shard i mod SHARDS. Each holds many cases and takes longer than most single
# long tests: its cost starts it among the first, after the package's tests.
list(LENGTH pooled count)
if(count GREATER 0)
  set(shards ${SHARDS})
  if(count LESS shards)
    set(shards ${count})
  endif()
  get_filename_component(program_name "${PROGRAM}" NAME)
  foreach(shard RANGE 1 ${shards})
    set(filter)
    set(suites)
    set(index 0)
    foreach(name IN LISTS pooled)
      math(EXPR owner "${index} % ${shards} + 1")
      if(owner EQUAL shard)
        list(APPEND filter "${name}")
        string(REGEX REPLACE "\\.[^.]*$" "" owner_suite "${name}")
        list(APPEND suites "${owner_suite}")
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    list(REMOVE_DUPLICATES suites)
    list(LENGTH filter cost)
    math(EXPR cost "2500 + ${cost}")
    string(REPLACE ";" ":" filter "${filter}")
    _write_test("${program_name}.${shard}of${shards}" "${filter}" "${suites}" ${cost} FALSE)
  endforeach()
endif()
file(RENAME "${CTEST_FILE}.new" "${CTEST_FILE}")
