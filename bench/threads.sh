#!/usr/bin/env bash
# The software renderer's drawing threads side by side: the game's own loop (rondelo_tick_driver) on
# the home screen and in a match at every size of SIZES, with each count of THREADS (MATCH_THREADS
# in a match) set through LP_NUM_THREADS, and the whole-window floor at FLOORS, all taking turns,
# RUNS rounds; with BEFORE, also that
# build's driver at its own count at every size, in the same turns. Prints the medians of CPU s per
# s (the whole process's user + system time over the elapsed time, plus the X server's over the same
# run), CPU ms per frame drawn, the median tick rate and the share of the ticks lost to drawing (over
# all rounds). Starts its own Xvfb of SCREEN.
#
#   bench/threads.sh                                   5 rounds of 6 s runs
#   RUNS=3 THREADS="2 6" SIZES="345x540" bench/threads.sh
#   BEFORE=/other/build/release/bench bench/threads.sh
#   THREADS=own MATCH_THREADS=own FLOORS="345x540:own" ...   "own": the count this build's game takes
#   SUMMARY_ONLY=1 bench/threads.sh                    the table again from the last runs' files
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.bash

RUNS=${RUNS:-5}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-6}
THREADS=${THREADS:-0 2 3 4 6 8}
MATCH_THREADS=${MATCH_THREADS:-0 2 4 8}
SCREEN=${SCREEN:-1920x1080}
SIZES=${SIZES:-345x540 460x720 690x1080 $SCREEN}
BEFORE=${BEFORE:-}
# The whole-window floor (rondelo_baseline --view) at SIZE:COUNT, in the same turns.
FLOORS=${FLOORS:-345x540:0 345x540:2}
OUT=${OUT:-build/release/threads}

if [ -z "${SUMMARY_ONLY:-}" ]; then
  bench_build
  mkdir -p "$OUT"
  rm -f "$OUT"/*.txt
  source scripts/display.bash
  unset DISPLAY
  own_display threads.sh "$SCREEN"
  bench_watch_x_server

  # count N SIZE: N, or for "own" the count this build's game takes at SIZE.
  count() { if [ "$1" = own ]; then "$BIN/rondelo_tick_driver" --threads-for --size "$2"; else echo "$1"; fi; }
  "$BIN/rondelo_tick_driver" --seconds 1 >/dev/null 2>&1 || true # the shader cache warm
  for i in $(seq 1 "$RUNS"); do
    echo "round $i of $RUNS ($SECONDS_PER_RUN s each, load $(cut -d' ' -f1 /proc/loadavg)) ..." >&2
    for size in $SIZES; do
      for t in $THREADS; do
        LP_NUM_THREADS=$(count "$t" "$size") timed_run "$OUT/home_${size}_$t.txt" "$BIN/rondelo_tick_driver" \
          --seconds "$SECONDS_PER_RUN" --home --size "$size"
      done
      for t in $MATCH_THREADS; do
        LP_NUM_THREADS=$(count "$t" "$size") timed_run "$OUT/match_${size}_$t.txt" "$BIN/rondelo_tick_driver" \
          --seconds "$SECONDS_PER_RUN" --size "$size"
      done
      for floor in $FLOORS; do
        [ "${floor%:*}" = "$size" ] || continue
        LP_NUM_THREADS=$(count "${floor#*:}" "$size") timed_run "$OUT/floor_${size}_${floor#*:}.txt" \
          "$BIN/rondelo_baseline" --view --seconds "$SECONDS_PER_RUN" --size "$size"
      done
      if [ -n "$BEFORE" ]; then
        t=$("$BEFORE/rondelo_tick_driver" --threads-for --size "$size")
        timed_run "$OUT/home_${size}_before$t.txt" "$BEFORE/rondelo_tick_driver" \
          --seconds "$SECONDS_PER_RUN" --home --size "$size"
        timed_run "$OUT/match_${size}_before$t.txt" "$BEFORE/rondelo_tick_driver" \
          --seconds "$SECONDS_PER_RUN" --size "$size"
      fi
    done
  done
fi

# lost_share FILE: the ticks lost to drawing over all the ticks due, in per cent, over every run.
lost_share() {
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "ticks") t += kv[2];
         if (kv[1] == "lost_to_drawing") l += kv[2] } } END { printf "%.2f", (t + l ? 100 * l / (t + l) : 0) }' "$1"
}
# lost_median FILE: the median over the runs of each run's share of ticks lost to drawing, in per cent.
lost_median() {
  awk '{ t = l = 0; for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "ticks") t = kv[2];
         if (kv[1] == "lost_to_drawing") l = kv[2] } if (t + l) printf "%.2f\n", 100 * l / (t + l) }' "$1" | median_of
}
# ms_per_frame FILE: the median over the runs of CPU (with the X server's) per frame presented.
ms_per_frame() {
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         if (v["frames"] > 0 && v["play_s"] > 0) print 1000 * (v["time_cpu_per_s"] + v["x_cpu_per_s"]) * v["play_s"] / v["frames"] }' "$1" |
    median_of
}

# ticking FILE: the median over the runs of the program's CPU s per s once settled (from 3 s after its
# first tick, when the driver has compiled the shaders' variants; from the first tick for a driver
# that does not say; the floor's over its whole run), with the X server's.
ticking() {
  awk '{ delete v; for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         print (v["settled_cpu_per_s"] > 0 ? v["settled_cpu_per_s"] : v["cpu_per_s"]) + v["x_cpu_per_s"] }' "$1" |
    median_of
}

echo "Medians of the rounds in $OUT: CPU s per s with the X server's, over the whole run and settled"
echo "(ratio to the first count), CPU ms per frame, tick rate (the floor: frames a"
echo "second), ticks lost to drawing (per cent of the ticks due: all rounds, the median round)"
printf '%-10s %-6s %-9s %-8s %-16s %-8s %-9s %s\n' size screen threads cpu settled ms/frame rate "lost%"
for size in $SIZES; do
  for screen in home match floor; do
    first=
    for f in $(ls "$OUT/${screen}_${size}_"*.txt 2>/dev/null | sort -V); do
      [ -s "$f" ] || continue
      t=${f##*_} t=${t%.txt}
      c=$(ticking "$f")
      first=${first:-$c}
      printf '%-10s %-6s %-9s %-8s %-16s %-8s %-9s %s\n' "$size" "$screen" "$t" "$(cpu "$f")" \
        "$c ($(ratio "$c" "$first") x)" "$(ms_per_frame "$f")" \
        "$(if [ "$screen" = floor ]; then median "$f" fps; else median "$f" median_rate; fi)" \
        "$(lost_share "$f") $(lost_median "$f")"
    done
  done
done
