#!/usr/bin/env bash
# Builds the options-file fuzzer with clang into build/fuzz and runs it for SECONDS (default 60) over
# the seed corpus in fuzz/corpus, keeping what it learns in build/fuzz/corpus. Prints the executions
# and the coverage libFuzzer reached; exits non-zero when the build fails or an input breaks an
# invariant (the input is then saved in build/fuzz as crash-* and the report shown).
# Usage: fuzz/run.sh [SECONDS] [extra libFuzzer flags...]
set -euo pipefail
seconds=${1:-60}
shift || true
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build/fuzz
bin=$out/ini_fuzzer
log=$out/last-run.log
mkdir -p "$out/corpus"

# Rebuilt only when the target or the INI sources changed since the last build.
sources=("$top/fuzz/ini_fuzzer.cpp" "$top"/src/platform/core/*.cpp "$top"/src/platform/ini/*.cpp)
if [[ ! -x $bin ]] || [[ -n $(find "$top/fuzz/ini_fuzzer.cpp" "$top/src/platform/ini" "$top/src/platform/core" \
  -newer "$bin" -print -quit) ]]; then
  echo "fuzz: building $bin"
  "${CXX_FUZZ:-clang++}" -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Wpedantic -Werror -I"$top/src" "${sources[@]}" -o "$bin"
fi

echo "fuzz: running for ${seconds}s"
status=0
"$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -use_value_profile=1 \
  -dict="$top/fuzz/ini.dict" -artifact_prefix="$out/" "$@" "$out/corpus" "$top/fuzz/corpus" \
  >"$log" 2>&1 || status=$?

if [[ $status -ne 0 ]]; then
  echo "fuzz: FAILED (exit $status); the full log is $log"
  tail -n 80 "$log"
  exit "$status"
fi
# libFuzzer's last status line carries the coverage (cov: edges, ft: features, corp: corpus size).
grep -E '^#[0-9]+' "$log" | tail -n 1
grep -E '^Done [0-9]+ runs|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log"
