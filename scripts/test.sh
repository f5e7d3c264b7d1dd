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

ctest --test-dir build --output-on-failure -j"$(nproc)"

# The Debian package: built, checked, installed, used and removed again.
./tests/package/check_deb.sh build
