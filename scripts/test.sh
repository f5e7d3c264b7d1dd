#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"

# The Windows build keeps compiling against the real Win32 headers.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-windows -j"$(nproc)" --target kelvarin

ctest --test-dir build --output-on-failure -j"$(nproc)"

# Everything again with AddressSanitizer and UndefinedBehaviorSanitizer (any
# finding fails its test), plus the resource reader's fuzzers, each for
# KELVARIN_FUZZ_SECONDS (default 60).
cmake -S . -B build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVARIN_SANITIZE=ON -DKELVARIN_FUZZ=ON
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
