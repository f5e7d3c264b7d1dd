function(kelvarin_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(kelvarin_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# A test on display servers (label gui) runs an Xvfb, a weston, a window
# manager or Wine beside the program under test: it counts for this many of
# CTest's parallel slots (-j), so that tests started together do not starve
# each other's servers of the time their waits allow.
set(KELVARIN_GUI_TEST_PROCESSORS 2)

# Every test runs under this: a temporary folder of its own, and a failure
# when the test leaves something of ours in it. Tests that run a script name
# it before the script; test programs get it through kelvarin_test_program.
set(KELVARIN_TEST_WRAPPER ${PROJECT_SOURCE_DIR}/tests/support/own_tmpdir.sh)
function(kelvarin_test_program name)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${KELVARIN_TEST_WRAPPER};${ARGN}")
endfunction()

# kelvarin_add_test(NAME SOURCES a.cpp ... [LIBS lib ...] [LABELS l ...] [RUN_UNDER cmd ...]
#                   [ENVIRONMENT VAR=value ...] [RESOURCE_LOCK name])
# A GoogleTest executable whose tests CTest discovers one by one; with
# RUN_UNDER, each runs as an argument of that command (e.g. dbus-run-session --);
# with ENVIRONMENT, each runs with those variables; with RESOURCE_LOCK, no two
# tests holding that lock run at once.
function(kelvarin_add_test name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS;RUN_UNDER;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kelvarin_test_program(${name} ${T_RUN_UNDER})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(processors 1)
  if("gui" IN_LIST T_LABELS)
    set(processors ${KELVARIN_GUI_TEST_PROCESSORS})
  endif()
  set(environment)
  if(T_ENVIRONMENT)
    set(environment ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  set(lock)
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" PROCESSORS ${processors} ${environment} ${lock})
endfunction()

# What the Windows build's package is called; the tests that unpack it use it too.
set(KELVARIN_WINDOWS_PACKAGE_NAME kelvarin-${PROJECT_VERSION}-windows-x86_64)

# Where the browser tests' DevTools client (tests/support/browser) is installed.
set(KELVARIN_BROWSER_KIT_MODULES ${CMAKE_BINARY_DIR}/browser_kit/node_modules)
