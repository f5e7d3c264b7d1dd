#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Each step
# runs even when one before it failed (but those that need its build); the
# steps that failed are listed at the end, and then the script fails.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
failed=()
step() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    return 0
  fi
  echo "=== FAILED: $name" >&2
  failed+=("$name")
  return 1
}
# A build's tests are not run when the build failed: they are counted as failed.
not_built() {
  echo "=== FAILED: $1 (its build failed)" >&2
  failed+=("$1 (its build failed)")
}
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j"$jobs"
}

step "installing packages" ./scripts/install-deps.sh --test --generators --web || exit 1

# The tests on display servers (label gui) each start an Xvfb, a weston, a
# window manager or Wine beside the program under test; each asks CTest for
# two processors (PROCESSORS), so -j$(nproc) runs half as many of them at once
# and a small machine is not starved of the time their waits allow.
if step "plain build" configure_and_build build -DKELVARIN_TESTS=ON; then
  step "plain build: tests" ctest --test-dir build --output-on-failure -j"$jobs" -LE "windows|wine|generator"
else
  not_built "plain build: tests"
fi

# The Windows build against the real Win32 headers, as released: its zip is
# what the Windows tests check and run under Wine.
if step "Windows build" configure_and_build build-windows \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release &&
  step "Windows package" ./tests/windows/check_zip.sh build-windows; then
  step "Windows tests" ctest --test-dir build --output-on-failure -j"$jobs" -L "windows|wine"
else
  not_built "Windows tests"
fi

# Everything again with AddressSanitizer and UndefinedBehaviorSanitizer (any
# finding fails its test), plus the resource reader's fuzzers, each for
# KELVARIN_FUZZ_SECONDS (default 60). The Windows program's tests run once,
# above: no Linux code of ours runs in them.
if step "sanitizer build" configure_and_build build-asan -DKELVARIN_TESTS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELVARIN_SANITIZE=ON -DKELVARIN_FUZZ=ON; then
  step "sanitizer build: tests" ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE "windows|wine|generator"
else
  not_built "sanitizer build: tests"
fi

# The Debian package: built, checked, installed, used and removed again.
step "Debian package" ./tests/package/check_deb.sh build

if ((${#failed[@]})); then
  echo "scripts/test.sh: ${#failed[@]} step(s) failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "scripts/test.sh: every step passed"
