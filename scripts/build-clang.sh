#!/usr/bin/env bash
# The plain CMake build with Clang instead of GCC, tests on and warnings as errors, in build/clang
# (the clang presets), then its fast tests: unit and scenario tests and the layer check. The GL,
# window, soak and fuzz suites are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset clang
cmake --build --preset clang -j "$(nproc)"
ctest --preset clang -j "$(nproc)"
