#!/usr/bin/env bash
# The plain CMake build with Clang instead of GCC, tests on and warnings as errors, in build/clang,
# then its fast tests: unit and scenario tests and the layer check. The GL, window, soak and fuzz
# suites are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/clang
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DRONDELO_WERROR=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -LE '^(gl|soak|fuzz|window)$' -j "$(nproc)" --output-on-failure --no-tests=error
