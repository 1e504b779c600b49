#!/usr/bin/env bash
# The game at the screen's scale 2 against what the same drawable costs at scale 1 and against the
# floor: on an X server whose Xft.dpi is 192 the game opens at 690 x 1080 device pixels with its
# layout at 345 x 540; it runs in turn with the game at scale 1 in a 690 x 1080 window (the layout
# that size), the home screen's floor (rondelo_baseline --view) and the plain baseline at that size,
# RUNS times each, and prints the medians. Builds the release preset with the benchmarks; starts an
# Xvfb of its own, whose Xft.dpi it sets for the scale-2 runs only.
#
#   bench/scale.sh                         RUNS=3 runs of SECONDS_PER_RUN=20 s each
#   SUMMARY_ONLY=1 bench/scale.sh          the table again from the last runs' files
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-3}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-20}
OUT=${OUT:-build/release/compare-scale}
BIN=build/release/bench
GAME_THREADS=${LP_NUM_THREADS:-$(($(nproc) < 6 ? $(nproc) : 6))}

if [ -z "${SUMMARY_ONLY:-}" ]; then
  cmake --preset release -DRONDELO_BENCH=ON >/dev/null
  cmake --build --preset release >/dev/null
  mkdir -p "$OUT"
  rm -f "$OUT"/*.txt
  source scripts/display.bash
  unset DISPLAY
  own_display bench/scale.sh 1200x2000
  xprop -root -spy >/dev/null 2>&1 & # a client that stays: a bare Xvfb forgets its resources without one
  started_pids+=("$!")
  dpi() { if [ "$1" = 96 ]; then xrdb -nocpp -remove; else echo "Xft.dpi: $1" | xrdb -nocpp -merge; fi; }

  # run NAME DPI COMMAND...: one timed run; the program's line and time's report go to $OUT/NAME.txt.
  run() {
    local name=$1 resolution=$2 line time_file="$OUT/time.tmp"
    shift 2
    dpi "$resolution"
    line=$(LP_NUM_THREADS=$GAME_THREADS /usr/bin/time -v -o "$time_file" "$@" --launched-at "$EPOCHREALTIME" \
      2>/dev/null | tail -n 1)
    awk -v line="$line" '
      /User time/ {u = $NF} /System time/ {s = $NF} /Maximum resident/ {rss = $NF}
      /Elapsed \(wall clock\)/ { n = split($NF, p, ":"); e = 0; for (i = 1; i <= n; i++) e = e * 60 + p[i] }
      END { printf "%s time_cpu_per_s=%.4f time_peak_rss_kib=%d\n", line, (u + s) / e, rss }' "$time_file" \
      >> "$OUT/$name.txt"
  }

  run warm 192 "$BIN/rondelo_tick_driver" --seconds 1 >/dev/null 2>&1 || true
  rm -f "$OUT/warm.txt"
  for i in $(seq "$RUNS"); do
    echo "run $i of $RUNS" >&2
    run floor 96 "$BIN/rondelo_baseline" --view --seconds "$SECONDS_PER_RUN" --size 690x1080
    run baseline 96 "$BIN/rondelo_baseline" --seconds "$SECONDS_PER_RUN" --size 690x1080
    run home_scale1 96 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --home --size 690x1080
    run home_scale2 192 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --home
    run match_scale1 96 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --size 690x1080
    run match_scale2 192 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN"
  done
fi

# median FILE KEY: the median of KEY=value over the lines of FILE (nothing when no line has KEY).
median() {
  { grep -oE "(^| )$2=[-0-9.]*" "$1" || true; } | cut -d= -f2 | sort -g |
    awk '{v[NR] = $1} END { if (!NR) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
sum() { { grep -oE "(^| )$2=[0-9]*" "$1" || true; } | cut -d= -f2 | awk '{s += $1} END {print s + 0}'; }
floor=$(median "$OUT/floor.txt" time_cpu_per_s)
echo "Medians of $(grep -c . "$OUT/floor.txt") runs each, every one drawing 690 x 1080 device pixels"
printf '%-14s %10s %10s %10s %12s %10s\n' run "CPU s/s" "/ floor" "ticks/s" "lost (draw)" "RSS MB"
for name in floor baseline home_scale1 home_scale2 match_scale1 match_scale2; do
  f=$OUT/$name.txt cpu=$(median "$OUT/$name.txt" time_cpu_per_s)
  rate=$(median "$f" median_rate)
  lost="$(sum "$f" lost) ($(sum "$f" lost_to_drawing))"
  printf '%-14s %10s %10s %10s %12s %10s\n' "$name" "$cpu" \
    "$(awk -v a="$cpu" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')" "$rate" "$lost" \
    "$(awk -v k="$(median "$f" time_peak_rss_kib)" 'BEGIN { printf "%.1f", k / 1024 }')"
done
