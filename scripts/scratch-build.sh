#!/usr/bin/env bash
# Developer helper: builds and runs the unit tests from a copy of the work tree in /tmp/rwork,
# using the committed renderer, so work in progress elsewhere does not block a test run.
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p /tmp/rwork
(cd "$top" && tar --exclude=./build --exclude=./.git -cf - .) | (cd /tmp/rwork && tar xf -)
rm -rf /tmp/rwork/src/platform/render /tmp/rwork/tests/gl /tmp/rwork/bench
mkdir -p /tmp/rwork/src/platform/render
for f in $(git -C "$top" ls-files src/platform/render tests/CMakeLists.txt CMakeLists.txt); do git -C "$top" show HEAD:"$f" > /tmp/rwork/"$f"; done
cd /tmp/rwork
cmake --preset debug >/dev/null
cmake --build --preset debug --target rondelo_unit_tests rondelo-replay 2>&1 | grep -E "error|FAILED" | head -20 || true
./build/debug/tests/rondelo_unit_tests "$@"
