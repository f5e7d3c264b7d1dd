# KELVARIN_SANITIZE builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding ends the process with an error.
option(KELVARIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NOT KELVARIN_SANITIZE)
  return()
endif()

set(kelvarin_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
add_compile_options(${kelvarin_sanitizers} -fno-omit-frame-pointer)
add_link_options(${kelvarin_sanitizers})

# Every test, and every program a test starts, runs with these options; ctest
# reads this file before it starts any test. The fast unwinder is kept: the
# slow one deadlocks under llvmpipe's JIT.
set(kelvarin_leak_suppressions ${PROJECT_SOURCE_DIR}/tests/sanitizers/leaks.supp)
find_program(KELVARIN_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-14)
file(WRITE ${PROJECT_BINARY_DIR}/sanitizer_environment.cmake
  "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1\")\n"
  "set(ENV{LSAN_OPTIONS} \"suppressions=${kelvarin_leak_suppressions}:print_suppressions=0\")\n"
  "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1\")\n")
if(KELVARIN_SYMBOLIZER)
  file(APPEND ${PROJECT_BINARY_DIR}/sanitizer_environment.cmake
    "set(ENV{ASAN_SYMBOLIZER_PATH} \"${KELVARIN_SYMBOLIZER}\")\n")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
  ${PROJECT_BINARY_DIR}/sanitizer_environment.cmake)
