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

. bench/lib.bash

RUNS=${RUNS:-3}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-20}
OUT=${OUT:-build/release/compare-scale}

if [ -z "${SUMMARY_ONLY:-}" ]; then
  bench_build
  # Every program draws with the game's own count at 690 x 1080, unless LP_NUM_THREADS says.
  GAME_THREADS=${LP_NUM_THREADS:-$("$BIN/rondelo_tick_driver" --threads-for --size 690x1080)}
  mkdir -p "$OUT"
  rm -f "$OUT"/*.txt
  source scripts/display.bash
  unset DISPLAY
  own_display bench/scale.sh 1200x2000
  bench_watch_x_server
  xprop -root -spy >/dev/null 2>&1 & # a client that stays: a bare Xvfb forgets its resources without one
  started_pids+=("$!")
  dpi() { if [ "$1" = 96 ]; then xrdb -nocpp -remove; else echo "Xft.dpi: $1" | xrdb -nocpp -merge; fi; }

  # run NAME DPI COMMAND...: one timed run at that resolution, kept in $OUT/NAME.txt.
  run() {
    local name=$1 resolution=$2
    shift 2
    dpi "$resolution"
    LP_NUM_THREADS=$GAME_THREADS timed_run "$OUT/$name.txt" "$@"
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

floor=$(cpu "$OUT/floor.txt")
echo "Medians of $(grep -c . "$OUT/floor.txt") runs each, every one drawing 690 x 1080 device pixels;"
echo "CPU s per s with the X server's"
printf '%-14s %10s %10s %10s %12s %10s\n' run "CPU s/s" "/ floor" "ticks/s" "lost (draw)" "RSS MB"
for name in floor baseline home_scale1 home_scale2 match_scale1 match_scale2; do
  f=$OUT/$name.txt cpu=$(cpu "$f")
  printf '%-14s %10s %10s %10s %12s %10s\n' "$name" "$cpu" "$(ratio "$cpu" "$floor")" "$(median "$f" median_rate)" \
    "$(sum_of "$f" lost) ($(sum_of "$f" lost_to_drawing))" \
    "$(awk -v k="$(median "$f" time_peak_rss_kib)" 'BEGIN { printf "%.1f", k / 1024 }')"
done
