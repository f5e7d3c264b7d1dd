#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"

# The Windows build against the real Win32 headers, as released: its zip is
# what the Windows tests check and run under Wine.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"
cmake --build build-windows --target package

# The tests on real display servers (Xvfb, weston, openbox, Wine) run apart,
# and one that fails gets a second run: dozens of servers starting at once on
# a loaded machine can lose a start or a key; a fault of ours fails twice.
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE gui
ctest --test-dir build --output-on-failure -j"$(nproc)" -L gui --repeat until-pass:2

# Everything again with AddressSanitizer and UndefinedBehaviorSanitizer (any
# finding fails its test), plus the resource reader's fuzzers, each for
# KELVARIN_FUZZ_SECONDS (default 60). The Windows program's tests run once,
# above: no Linux code of ours runs in them.
cmake -S . -B build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVARIN_SANITIZE=ON -DKELVARIN_FUZZ=ON
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE "windows|wine|gui"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -L gui -LE wine --repeat until-pass:2

# The Debian package: built, checked, installed, used and removed again.
./tests/package/check_deb.sh build
