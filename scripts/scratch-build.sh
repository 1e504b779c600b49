#!/usr/bin/env bash
# Developer helper: builds and runs the unit tests from the last commit in /tmp/rwork with the
# working copies of the game, the replay tool and the tests laid over it, so unfinished work in
# other folders does not block a test run.
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mkdir -p /tmp/rwork
git -C "$top" archive HEAD | tar -x -C /tmp/rwork
(cd "$top" && tar -cf - src/principale* tools/replay tests/unit tests/scenarios) | tar -x -C /tmp/rwork
# Tests of other folders follow their own code: keep only the committed ones.
for t in /tmp/rwork/tests/unit/*.cpp; do
  git -C "$top" cat-file -e HEAD:"tests/unit/$(basename "$t")" 2>/dev/null || case "$(basename "$t")" in controls_*) rm "$t" ;; esac
done
cd /tmp/rwork
cmake --preset debug >/dev/null
cmake --build --preset debug --target rondelo_unit_tests rondelo-replay 2>&1 | grep -E "error|FAILED" | head -20 || true
./build/debug/tests/rondelo_unit_tests "$@"
