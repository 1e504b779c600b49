#!/usr/bin/env bash
# Installs what is missing, builds the debug preset (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test. The real-window tests run on an Xvfb of their own, also at a desktop: they
# move the pointer, and a game opened on the desktop's Wayland display would be out of their reach.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug

source scripts/display.bash
own_display test.sh 1024x768
unset WAYLAND_DISPLAY

ctest --preset debug -j "$(nproc)"
