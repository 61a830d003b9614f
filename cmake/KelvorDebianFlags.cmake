# The program is compiled and linked with the flags Debian builds its packages with, as dpkg-buildflags
# gives them with every hardening feature on: _FORTIFY_SOURCE, the stack protector, read-only relocations
# and immediate binding (the compiler makes position-independent executables by default). A build that
# does not optimise (Debug, the sanitised test tree) takes them without the optimisation level, the
# debugging level, _FORTIFY_SOURCE (it needs optimisation) and the file prefix map (which would make every
# tree's compiler cache its own); an optimised build takes them whole, with its own optimisation level
# left to dpkg-buildflags', so that the package is built as Debian builds it. The installed binaries are
# stripped by cpack.
option(KELVOR_DEBIAN_FLAGS "Compile and link with the flags of dpkg-buildflags (hardening)" ON)
find_program(KELVOR_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KELVOR_DEBIAN_FLAGS OR KELVOR_FUZZ)
  return()
endif()
if(NOT KELVOR_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags is not installed (Debian package dpkg-dev): built without Debian's flags")
  return()
endif()

function(kelvor_debian_flags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${KELVOR_DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

kelvor_debian_flags(CPPFLAGS cppflags)
kelvor_debian_flags(CFLAGS cflags)
kelvor_debian_flags(CXXFLAGS cxxflags)
kelvor_debian_flags(LDFLAGS ldflags)
set(cflags "${cppflags} ${cflags}")
set(cxxflags "${cppflags} ${cxxflags}")

string(TOUPPER "${CMAKE_BUILD_TYPE}" kelvor_build_type)
if(kelvor_build_type STREQUAL "DEBUG")
  foreach(var cflags cxxflags)
    string(REGEX REPLACE "(^| )(-O[0-9sgz]*|-g[0-9]*|-D_FORTIFY_SOURCE=[0-9]+|-ffile-prefix-map=[^ ]*)" ""
           ${var} "${${var}}")
  endforeach()
else()
  # A build folder outside the source folder is mapped too, so that no path of the machine's is kept.
  file(RELATIVE_PATH inside ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  if(inside MATCHES "^\\.\\./")
    set(cflags "${cflags} -ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
    set(cxxflags "${cxxflags} -ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
  endif()
  # dpkg-buildflags sets the optimisation level: the build type adds only NDEBUG.
  if(kelvor_build_type MATCHES "^(RELEASE|MINSIZEREL|RELWITHDEBINFO)$")
    set(CMAKE_C_FLAGS_${kelvor_build_type} "-DNDEBUG")
    set(CMAKE_CXX_FLAGS_${kelvor_build_type} "-DNDEBUG")
  endif()
endif()
separate_arguments(cflags UNIX_COMMAND "${cflags}")
separate_arguments(cxxflags UNIX_COMMAND "${cxxflags}")
separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
foreach(flag IN LISTS cflags)
  add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flag}>")
endforeach()
foreach(flag IN LISTS cxxflags)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flag}>")
endforeach()
add_link_options(${ldflags})
message(STATUS "Debian's build flags: ${cxxflags} / ${ldflags}")
