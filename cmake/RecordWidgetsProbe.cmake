# Runs the compiler command given after "--" on the Widgets probe and writes its exit status and messages
# to RECORD. A refused compilation is what the probe is for, so the script itself always succeeds; the
# layering tests read the record.
set(command)
set(seen FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "RecordWidgetsProbe.cmake: no compiler command after --")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE messages ERROR_VARIABLE messages)
file(WRITE "${RECORD}" "compiler exit status: ${status}\n${messages}")
