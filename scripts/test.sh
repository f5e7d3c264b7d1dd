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

# The Debian package: built, checked, installed, used and removed again.
./tests/package/check_deb.sh build
