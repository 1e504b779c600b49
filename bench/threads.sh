#!/usr/bin/env bash
# The software renderer's drawing threads side by side: the game's own loop (rondelo_tick_driver) on
# the home screen and in a match, at the design size and at the screen's full size, with each count
# of THREADS set through LP_NUM_THREADS, all taking turns, RUNS rounds; prints the medians of CPU s
# per s (user + system of the whole process over the elapsed time, /usr/bin/time -v), the median tick
# rate and the ticks lost to drawing (summed over the rounds). Starts its own Xvfb of SCREEN.
#
#   bench/threads.sh                                   5 rounds of 8 s runs
#   RUNS=3 SECONDS_PER_RUN=5 THREADS="2 6" bench/threads.sh
#   SUMMARY_ONLY=1 bench/threads.sh                    the table again from the last runs' files
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-5}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-8}
THREADS=${THREADS:-2 3 4 6 8}
SCREEN=${SCREEN:-1920x1080}
SIZES=${SIZES:-345x540 $SCREEN}
OUT=${OUT:-build/release/threads}
BIN=build/release/bench

if [ -z "${SUMMARY_ONLY:-}" ]; then
  cmake --preset release -DRONDELO_BENCH=ON >/dev/null
  cmake --build --preset release >/dev/null
  mkdir -p "$OUT"
  rm -f "$OUT"/*.txt
  source scripts/display.bash
  own_display threads.sh "$SCREEN"

  # run NAME THREADS ARGS...: one timed run of the driver, its line and time's figures kept in NAME.
  run() {
    local name=$1 threads=$2 line
    shift 2
    line=$(LP_NUM_THREADS=$threads /usr/bin/time -v -o "$OUT/time.tmp" "$BIN/rondelo_tick_driver" \
      --seconds "$SECONDS_PER_RUN" "$@" 2>/dev/null | tail -n 1)
    awk -v line="$line" '
      /User time/ {u = $NF} /System time/ {s = $NF}
      /Elapsed \(wall clock\)/ { n = split($NF, p, ":"); e = 0; for (i = 1; i <= n; i++) e = e * 60 + p[i] }
      END { printf "%s time_cpu_per_s=%.4f\n", line, (u + s) / e }' "$OUT/time.tmp" >>"$OUT/$name.txt"
  }

  "$BIN/rondelo_tick_driver" --seconds 1 >/dev/null 2>&1 || true # the shader cache warm
  for i in $(seq 1 "$RUNS"); do
    echo "round $i of $RUNS ($SECONDS_PER_RUN s each, load $(cut -d' ' -f1 /proc/loadavg)) ..." >&2
    for size in $SIZES; do
      for t in $THREADS; do
        run "home_${size}_$t" "$t" --home --size "$size"
        run "match_${size}_$t" "$t" --size "$size"
      done
    done
  done
fi

median() {
  grep -oE "(^| )$2=[-0-9.]*" "$1" | cut -d= -f2 | sort -g |
    awk '{v[NR] = $1} END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
sum_of() { grep -o " $2=[0-9]*" "$1" | cut -d= -f2 | awk '{s += $1} END {print s + 0}'; }

echo "Medians of the rounds in $OUT: CPU s per s (ratio to the first count), tick rate, ticks lost to drawing"
printf '%-10s %-6s %-8s %-18s %-10s %s\n' size screen threads cpu rate lost_to_drawing
for size in $SIZES; do
  for screen in home match; do
    first=
    for t in $THREADS; do
      f=$OUT/${screen}_${size}_$t.txt
      [ -s "$f" ] || continue
      c=$(median "$f" time_cpu_per_s)
      first=${first:-$c}
      printf '%-10s %-6s %-8s %-18s %-10s %s\n' "$size" "$screen" "$t" \
        "$c ($(awk -v a="$c" -v b="$first" 'BEGIN { printf "%.2f", a / b }') x)" \
        "$(median "$f" median_rate)" "$(sum_of "$f" lost_to_drawing)"
    done
  done
done
