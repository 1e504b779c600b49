#!/usr/bin/env bash
# Installs what is missing, builds the debug preset (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test. Starts its own Xvfb when there is no display, for the real-window tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug

source scripts/display.bash
ensure_display test.sh

ctest --preset debug -j "$(nproc)"
