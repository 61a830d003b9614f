# The time the sources were last changed, in seconds since 1970 (SOURCE_DATE_EPOCH): the creation date the
# manual carries and the time of every file in the package, so that two builds of one commit give the same
# package. Taken from the environment when it is set, else from the last commit, else from the release
# date. The file source-date-epoch.txt in the build folder changes only when the time does, so that what
# depends on it is made again only then.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(KELVOR_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(KELVOR_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    RESULT_VARIABLE kelvor_git_result OUTPUT_VARIABLE kelvor_git_time
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(kelvor_git_result EQUAL 0 AND kelvor_git_time MATCHES "^[0-9]+$")
      set(KELVOR_SOURCE_DATE_EPOCH ${kelvor_git_time})
    endif()
  endif()
  if(KELVOR_SOURCE_DATE_EPOCH STREQUAL "")
    execute_process(COMMAND date -u -d ${KELVOR_RELEASE_DATE} +%s OUTPUT_VARIABLE KELVOR_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
set(KELVOR_SOURCE_DATE_FILE ${PROJECT_BINARY_DIR}/source-date-epoch.txt)
file(CONFIGURE OUTPUT ${KELVOR_SOURCE_DATE_FILE} CONTENT "${KELVOR_SOURCE_DATE_EPOCH}\n")

# The pictures compiled into the program carry no file times (the resource format of version 1 has none),
# so that the program does not depend on when its files were checked out.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
