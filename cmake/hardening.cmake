# The distribution's hardening, as dpkg-buildflags gives it with every
# hardening feature on (stack protector, fortified libc calls, format checks,
# read-only relocations bound at load), less -g and -O2, which the build type
# sets. Binding at load (-Wl,-z,now) costs the viewer no start-up time that can
# be measured: the large libraries it loads, Qt among them, are built so
# already. Not in the sanitizer build, whose run-time replaces the fortified
# calls, nor for Windows.
if(WIN32 OR CMAKE_CROSSCOMPILING OR KELVARIN_SANITIZE)
  return()
endif()
find_program(KELVARIN_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KELVARIN_DPKG_BUILDFLAGS)
  return()
endif()

function(kelvarin_buildflags name out)
  # From the source root, so that -ffile-prefix-map maps it to ".".
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${KELVARIN_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(REMOVE_ITEM flags -g -O2)
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

kelvarin_buildflags(CPPFLAGS cppflags)
kelvarin_buildflags(CXXFLAGS cxxflags)
kelvarin_buildflags(CFLAGS cflags)
kelvarin_buildflags(LDFLAGS ldflags)
# Fortified calls need an optimised build; a Debug build would only warn.
if(CMAKE_BUILD_TYPE STREQUAL Debug)
  list(FILTER cppflags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
endif()
foreach(flag ${cppflags} ${cxxflags})
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
endforeach()
foreach(flag ${cppflags} ${cflags})
  add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
endforeach()
add_link_options(${ldflags})
