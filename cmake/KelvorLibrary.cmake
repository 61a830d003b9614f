# One static library per source folder; its sources are every .cpp/.h below it,
# so adding a file needs no edit here.
function(kelvor_library name)
  cmake_parse_arguments(ARG "" "" "LINK;QRC" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${ARG_QRC})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# The libraries below the widget layers (fe, model, view, xlsx, report, cad, reservoir) never depend on Qt
# Widgets: a Widgets link is refused here, and a Widgets header included by any of their files stops the
# compilation (the guard folder, ahead of Qt's on their include path, answers QtWidgets/qtwidgetsglobal.h,
# which every Widgets header includes, with an error). For each library the build preprocesses a probe that
# includes a Widgets header with the library's include path and options (the guard acts in the preprocessor)
# and records what the compiler said in widgets-probes/<library>.txt; the layering tests read the record and
# expect the guard's error. The probe runs again whenever the guard, a header it reached or the library's
# settings change.
set(KELVOR_WIDGETS_GUARD ${CMAKE_CURRENT_LIST_DIR}/widgets-guard)
set(KELVOR_WIDGETS_PROBE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RecordWidgetsProbe.cmake)
function(kelvor_forbid_widgets name)
  get_target_property(libs ${name} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    # The report engine may use the view's off-screen drawing, and the survey's workbooks the report
    # engine; the lower libraries may use neither.
    if(lib MATCHES "Widgets" OR lib MATCHES "^(app|cad|reservoir)$" OR
       (NOT name MATCHES "^(report|reservoir)$" AND lib MATCHES "^(view|report)$"))
      message(FATAL_ERROR "${name} must not link ${lib}: it stays below the widget layers")
    endif()
  endforeach()
  target_include_directories(${name} BEFORE PRIVATE ${KELVOR_WIDGETS_GUARD})
  if(NOT KELVOR_TESTS)
    return()
  endif()
  set(record ${CMAKE_BINARY_DIR}/widgets-probes/${name}.txt)
  set(includes $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  add_custom_command(OUTPUT ${record}
    COMMAND ${CMAKE_COMMAND} -DRECORD=${record} -P ${KELVOR_WIDGETS_PROBE_SCRIPT} --
            ${CMAKE_CXX_COMPILER} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} -E -o /dev/null
            -MD -MF ${record}.d -MT ${record}
            "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" $<TARGET_PROPERTY:${name},COMPILE_OPTIONS>
            ${KELVOR_WIDGETS_GUARD}/probe.cpp
    DEPENDS ${KELVOR_WIDGETS_GUARD}/probe.cpp ${KELVOR_WIDGETS_PROBE_SCRIPT}
    DEPFILE ${record}.d
    COMMENT "Preprocessing a Widgets header with the settings of ${name}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name}_widgets_probe ALL DEPENDS ${record})
  set_property(GLOBAL APPEND PROPERTY KELVOR_WIDGETS_FREE ${name})
endfunction()

# One test program per source folder. Its GoogleTest cases are listed for CTest right after each link of
# the program (and when CTest starts, should the listing be missing or stale), see ListTestSuites.cmake:
# dealt to SHARDS processes (1 unless given), except each case of the suites named in ONE_PROCESS_PER_TEST
# (suites of long cases) and each case named in LONG, which run alone, and the suites named in LONG or
# RUN_ALONE, which run as a process of their own (those in RUN_ALONE while no other test runs). The
# processes holding cases of the suites named in PRINTING print workbooks through the LibreOffice the run
# shares (the PrintServer fixture, see tests/support/print_server.sh). The suites and cases named in LONG
# take the longest: CTest starts them first.
set(KELVOR_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)
function(kelvor_test_folder name)
  cmake_parse_arguments(ARG "" "SHARDS" "LINK;ONE_PROCESS_PER_TEST;RUN_ALONE;PRINTING;LONG" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} kelvor_testmain)
  target_compile_definitions(${name} PRIVATE
    KELVOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KELVOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(program $<TARGET_FILE:${name}>)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  # The listing: made right after each link, on the build's cores, so that CTest finds it made; made again
  # when CTest starts if it is missing or older than what makes it. A list's semicolons are kept inside
  # their argument ($<SEMICOLON>), for the build step as for the include file's text.
  foreach(names ONE_PROCESS_PER_TEST RUN_ALONE PRINTING LONG)
    string(REPLACE ";" "$<SEMICOLON>" ${names} "${ARG_${names}}")
  endforeach()
  set(list_arguments -DPROGRAM=${program} -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -DSHARDS=${ARG_SHARDS}
      -DSEPARATE=${ONE_PROCESS_PER_TEST} -DSERIAL=${RUN_ALONE} -DPRINTING=${PRINTING} -DLONG=${LONG}
      -DPRINT_SERVER=${KELVOR_PRINT_SERVER} -DENVIRONMENT=QT_QPA_PLATFORM=offscreen$<SEMICOLON>LC_NUMERIC=C
      -DTIMEOUT=600 -DCTEST_FILE=${tests_file} -P ${KELVOR_LIST_SUITES_SCRIPT})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} ${list_arguments}
    COMMENT "Listing the tests of ${name}" VERBATIM)
  set(quoted_arguments)
  foreach(argument IN LISTS list_arguments)
    string(APPEND quoted_arguments " [==[${argument}]==]")
  endforeach()
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(NOT EXISTS [==[${program}]==])
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS [==[${tests_file}]==] OR
   NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${program}]==] OR
   NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${KELVOR_LIST_SUITES_SCRIPT}]==] OR
   NOT [==[${tests_file}]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==]${quoted_arguments}
    RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR \"The tests of ${name} could not be listed\")
  endif()
endif()
include([==[${tests_file}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
