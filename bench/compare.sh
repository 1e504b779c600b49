#!/usr/bin/env bash
# Whole-process figures of the game against a baseline that only clears and presents a window of the
# same size 100 times a second: builds the release preset with the benchmarks, then runs the game's
# own loop (rondelo_tick_driver: a match in play) at 4, 2 and 1 samples, the home screen, and the
# baseline, taking turns, RUNS times each, and prints the medians and their ratios; then the home
# screen, a match and the baseline again at every size of SIZES. Also times the headless replay of a
# million ticks. Starts its own Xvfb (a screen that holds 1080 x 1920) when there is no display.
#
#   bench/compare.sh                 RUNS=5 runs of SECONDS_PER_RUN=30 s each
#   RUNS=3 SECONDS_PER_RUN=10 bench/compare.sh
#   SUMMARY_ONLY=1 bench/compare.sh  the tables again from the last runs' files
#   SIZES="345x540 690x1080"         the window sizes of the size table (345x540 always comes first)
#   SCREEN=1920x2000                 the screen of the Xvfb it starts (it must hold every size)
#   BEFORE=DIR bench/compare.sh      also DIR/rondelo_tick_driver (another build's bench folder, the
#                                    same measuring programs), home screen and match at every size, in
#                                    turn with the others: a "before" column measured in the same run
#
# CPU and peak memory come from /usr/bin/time -v (user + system time over the elapsed time, maximum
# resident set size); ticks and start-up (exec to the first presented frame) from the programs
# themselves. The X server's CPU over each run (from /proc, the server's pid from its lock file) is
# kept beside the program's as x_cpu_per_s: what presenting costs the server (copying whole frames
# into the window, or only changed parts) is work the program's own figure leaves out; the display
# must serve no one else meanwhile. Every CPU ratio is of the program's CPU and the server's
# together. Every program at a size draws with the same number of Mesa software renderer threads:
# LP_NUM_THREADS when set, else the game's own count at that size (rondelo_tick_driver
# --threads-for), printed with the tables; a yardstick given more threads than the game costs more
# and flatters the game. A second baseline draws one
# triangle with the simplest shader instead of clearing: the floor of start-up and memory for any
# program that draws with a shader, since the clear alone loads no shader compiler. A third
# (--view, at every size) draws the least a frame whose 4-sample 3D view
# changes everywhere can: the home screen's floor as it was drawn whole; a fourth (--view --box) the
# same kept to the table's box and presented in parts, the floor of the home screen's frames as
# they are drawn now (HOME_BOX: the box's share of the height).
# One run of each program comes first, unrecorded, so that the driver's shader cache
# (~/.cache/mesa_shader_cache) is warm as it is on any machine that has run the game before.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-5}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-30}
OUT=${OUT:-build/release/compare}
SIZES=${SIZES:-345x540 690x1080 1080x1920}
BEFORE=${BEFORE:-}
# The share of the window's height that the home screen's frames redraw at most (the table's box
# over a whole turn, the window's full width): 415 of 540 rows.
HOME_BOX=${HOME_BOX:-0.77}
# file KIND SIZE: where the runs of KIND at SIZE are kept (the design size keeps the plain names).
file() { if [ "$2" = 345x540 ]; then echo "$OUT/$1.txt"; else echo "$OUT/$1_$2.txt"; fi; }

. bench/lib.bash
if [ -z "${SUMMARY_ONLY:-}" ]; then
  bench_build
  mkdir -p "$OUT"
  rm -f "$OUT"/*.txt

  source scripts/display.bash
  [ -n "${DISPLAY:-}" ] || own_display compare.sh "${SCREEN:-1200x2000}"
  bench_watch_x_server

  # run NAME COMMAND...: one timed run kept in $OUT/NAME.txt.
  run() {
    local name=$1
    shift
    timed_run "$OUT/$name.txt" "$@"
  }

  # The drawing threads of every program at each size: the player's LP_NUM_THREADS, else the game's.
  for size in 345x540 $SIZES; do
    echo "$size ${LP_NUM_THREADS:-$("$BIN/rondelo_tick_driver" --threads-for --size "$size")}"
  done | sort -u > "$OUT/threads.list"
  # at SIZE COMMAND...: COMMAND with that size's drawing threads.
  at() {
    local n
    n=$(awk -v s="$1" '$1 == s {print $2}' "$OUT/threads.list")
    shift
    LP_NUM_THREADS=$n "$@"
  }

  echo "warming up (shader cache) ..." >&2
  "$BIN/rondelo_baseline" --seconds 1 >/dev/null 2>&1 || true
  "$BIN/rondelo_tick_driver" --seconds 1 >/dev/null 2>&1 || true
  for i in $(seq 1 "$RUNS"); do
    echo "run $i of $RUNS ($SECONDS_PER_RUN s each) ..." >&2
    d=345x540
    at $d run baseline "$BIN/rondelo_baseline" --seconds "$SECONDS_PER_RUN"
    at $d run baseline_shaded "$BIN/rondelo_baseline" --shaded --seconds "$SECONDS_PER_RUN"
    at $d run game4 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --samples 4
    at $d run game2 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --samples 2
    at $d run game1 "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --samples 1
    at $d run game_unmapped "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --unmapped
    for size in $SIZES; do
      if [ "$size" != 345x540 ]; then
        at "$size" run "baseline_$size" "$BIN/rondelo_baseline" --seconds "$SECONDS_PER_RUN" --size "$size"
        at "$size" run "game4_$size" "$BIN/rondelo_tick_driver" --seconds "$SECONDS_PER_RUN" --size "$size"
      fi
      at "$size" run "$(basename "$(file home4 "$size")" .txt)" "$BIN/rondelo_tick_driver" \
        --seconds "$SECONDS_PER_RUN" --home --size "$size"
      at "$size" run "$(basename "$(file baseline_view "$size")" .txt)" "$BIN/rondelo_baseline" --view \
        --seconds "$SECONDS_PER_RUN" --size "$size"
      at "$size" run "$(basename "$(file baseline_view_box "$size")" .txt)" "$BIN/rondelo_baseline" --view \
        --box "$HOME_BOX" --seconds "$SECONDS_PER_RUN" --size "$size"
      if [ -n "$BEFORE" ]; then
        at "$size" run "$(basename "$(file before_game4 "$size")" .txt)" "$BEFORE/rondelo_tick_driver" \
          --seconds "$SECONDS_PER_RUN" --size "$size"
        at "$size" run "$(basename "$(file before_home4 "$size")" .txt)" "$BEFORE/rondelo_tick_driver" \
          --seconds "$SECONDS_PER_RUN" --home --size "$size"
      fi
    done
  done
  for i in $(seq 1 "$RUNS"); do
    start=$EPOCHREALTIME
    printf 'call actJouerExecute\nticks 1000000\ndump\n' | build/release/rondelo-replay --seed 3 >/dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "replay_s=%.3f\n", b - a }' >> "$OUT/replay.txt"
  done
fi

threads_at() { awk -v s="$1" '$1 == s {print $2}' "$OUT/threads.list" 2>/dev/null; }
verdict() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v <= goal ? "yes" : "no") }'; }

b=$OUT/baseline.txt g=$OUT/game4.txt
cpu_b=$(cpu "$b") rss_b=$(median "$b" time_peak_rss_kib) start_b=$(median "$b" start_ms)
bs=$OUT/baseline_shaded.txt
cpu_bs=$(cpu "$bs") rss_bs=$(median "$bs" time_peak_rss_kib) start_bs=$(median "$bs" start_ms)
lost_drawing=$(grep -o "lost_to_drawing=[0-9]*" "$g" | cut -d= -f2 | awk '{s += $1} END {print s + 0}')
lost_b=$(grep -o "lost=[0-9]*" "$b" | cut -d= -f2 | awk '{s += $1} END {print s + 0}')
cpu4=$(cpu "$g") cpu2=$(cpu "$OUT/game2.txt")
cpu1=$(cpu "$OUT/game1.txt")
# From the hiding on, so that start-up, the same whether shown or not, is left out (hidden, the match
# pauses: it has no ticks to count).
cpu_unmapped=$(median "$OUT/game_unmapped.txt" cpu_per_s)
rss4=$(median "$g" time_peak_rss_kib) start4=$(median "$g" start_ms)
rate=$(median "$g" median_rate) p99=$(worst "$g" p99_ms) longest=$(worst "$g" max_ms)
lost=$(grep -o "lost=[0-9]*" "$g" | cut -d= -f2 | awk '{s += $1} END {print s + 0}')
replay=$(median "$OUT/replay.txt" replay_s)
rate_off=$(awk -v r="$rate" 'BEGIN { d = (r - 100) / 100 * 100; printf "%.2f", d < 0 ? -d : d }')

echo
echo "Medians of $RUNS runs of $SECONDS_PER_RUN s each on $(grep -o 'renderer=[^ ]*' "$g" | head -n 1 | cut -d= -f2 | tr _ ' ')"
echo "Drawing threads, the same for every program at a size ($([ -n "${LP_NUM_THREADS:-}" ] &&
  echo "LP_NUM_THREADS" || echo "the game's own count")): $(awk '{printf "%s%s at %s", (NR > 1 ? ", " : ""), $2, $1}' "$OUT/threads.list")"
echo "CPU s per s: the program's and the X server's together"
printf '%-44s %12s %12s %8s %-22s %s\n' "measure" "game" "baseline" "ratio" "goal" "met"
printf '%-44s %12s %12s %8s %-22s %s\n' "tick rate, median (per s)" "$rate" "-" "-" "within 0.5 % of 100" \
  "$(verdict "$rate_off" 0.5)"
printf '%-44s %12s %12s %8s %-22s %s\n' "tick interval, 99th percentile, worst run (ms)" "$p99" "-" "-" "< 11" \
  "$(verdict "$p99" 10.999)"
printf '%-44s %12s %12s %8s %-22s %s\n' "tick interval, longest (ms)" "$longest" "-" "-" "-" "-"
printf '%-44s %12s %12s %8s %-22s %s\n' "ticks lost, all runs" "$lost" "$lost_b" "-" "0" "$(verdict "$lost" 0)"
printf '%-44s %12s %12s %8s %-22s %s\n' "  of which a frame being drawn held back" "$lost_drawing" "-" "-" "0" \
  "$(verdict "$lost_drawing" 0)"
printf '%-44s %12s %12s %8s %-22s %s\n' "CPU s per s, 4 samples" "$cpu4" "$cpu_b" "$(ratio "$cpu4" "$cpu_b")" \
  "ratio <= 1.5" "$(verdict "$(ratio "$cpu4" "$cpu_b")" 1.5)"
printf '%-44s %12s %12s %8s %-22s %s\n' "CPU s per s, 2 samples" "$cpu2" "$cpu_b" "$(ratio "$cpu2" "$cpu_b")" "-" "-"
printf '%-44s %12s %12s %8s %-22s %s\n' "CPU s per s, 1 sample" "$cpu1" "$cpu_b" "$(ratio "$cpu1" "$cpu_b")" "-" "-"
printf '%-44s %12s %12s %8s %-22s %s\n' "CPU s per s hidden (the match paused)" "$cpu_unmapped" "-" "-" "<= 0.05" \
  "$(verdict "$cpu_unmapped" 0.05)"
printf '%-44s %12s %12s %8s %-22s %s\n' "start, exec to first presented frame (ms)" "$start4" "$start_b" \
  "$(ratio "$start4" "$start_b")" "< 150, ratio <= 1.3" \
  "$(awk -v s="$start4" -v r="$(ratio "$start4" "$start_b")" 'BEGIN { print (s < 150 && r <= 1.3 ? "yes" : "no") }')"
printf '%-44s %12s %12s %8s %-22s %s\n' "peak resident memory (KiB)" "$rss4" "$rss_b" "$(ratio "$rss4" "$rss_b")" \
  "ratio <= 1.2" "$(verdict "$(ratio "$rss4" "$rss_b")" 1.2)"
printf '%-44s %12s %12s %8s %-22s %s\n' "start against the shaded baseline (ms)" "$start4" "$start_bs" \
  "$(ratio "$start4" "$start_bs")" "-" "-"
printf '%-44s %12s %12s %8s %-22s %s\n' "memory against the shaded baseline (KiB)" "$rss4" "$rss_bs" \
  "$(ratio "$rss4" "$rss_bs")" "-" "-"
printf '%-44s %12s %12s %8s %-22s %s\n' "CPU against the shaded baseline" "$cpu4" "$cpu_bs" \
  "$(ratio "$cpu4" "$cpu_bs")" "-" "-"
printf '%-44s %12s %12s %8s %-22s %s\n' "headless replay, 10^6 ticks (s)" "$replay" "-" "-" "< 2" "$(verdict "$replay" 1.999)"
# The home screen and the size table: CPU s per s and its ratio to the plain baseline at the same
# size; ticks lost in all runs, and of those how many a frame being drawn held back (the rest: the
# loop woke late, as the baseline's own timer events do).
cell() { # cell FILE BASELINE_CPU: "cpu (ratio x) +X lost/drawing rate" (a baseline: its frames a second)
  [ -s "$1" ] || { echo "-"; return; }
  local c rate=median_rate
  c=$(cpu "$1")
  grep -q " median_rate=" "$1" || rate=fps
  echo "$c ($(ratio "$c" "$2") x) +$(median "$1" x_cpu_per_s) $(sum_of "$1" lost)/$(sum_of "$1" lost_to_drawing)" \
    "$(median "$1" "$rate")"
}
home=$OUT/home4.txt
if [ -s "$home" ]; then
  cpu_home=$(cpu "$home")
  echo
  printf '%-44s %12s %12s %8s %-22s %s\n' "home screen, CPU s per s, 4 samples" "$cpu_home" "$cpu_b" \
    "$(ratio "$cpu_home" "$cpu_b")" "ratio <= 1.5" "$(verdict "$(ratio "$cpu_home" "$cpu_b")" 1.5)"
  if [ -s "$OUT/baseline_view.txt" ]; then
    cpu_view=$(cpu "$OUT/baseline_view.txt")
    printf '%-44s %12s %12s %8s %-22s %s\n' "home screen against its floor (baseline --view)" "$cpu_home" \
      "$cpu_view" "$(ratio "$cpu_home" "$cpu_view")" "-" "-"
    printf '%-44s %12s %12s %8s %-22s %s\n' "the floor against the plain baseline" "$cpu_view" "$cpu_b" \
      "$(ratio "$cpu_view" "$cpu_b")" "-" "-"
  fi
  if [ -s "$OUT/baseline_view_box.txt" ]; then
    cpu_box=$(cpu "$OUT/baseline_view_box.txt")
    printf '%-44s %12s %12s %8s %-22s %s\n' "home screen against the box floor (--box)" "$cpu_home" \
      "$cpu_box" "$(ratio "$cpu_home" "$cpu_box")" "-" "-"
  fi
  printf '%-44s %12s %12s %8s %-22s %s\n' "X server, CPU s per s: home screen, match" \
    "$(median "$home" x_cpu_per_s)" "$(median "$g" x_cpu_per_s)" "-" "-" "-"
  printf '%-44s %12s %12s %8s %-22s %s\n' "home screen, ticks lost to drawing, all runs" \
    "$(sum_of "$home" lost_to_drawing)" "-" "-" "0" "$(verdict "$(sum_of "$home" lost_to_drawing)" 0)"
  printf '%-44s %12s %12s %8s %-22s %s\n' "match, CPU s per s, 4 samples" "$cpu4" "$cpu_b" \
    "$(ratio "$cpu4" "$cpu_b")" "ratio <= 0.5" "$(verdict "$(ratio "$cpu4" "$cpu_b")" 0.5)"
  echo
  echo "Sizes, 4 samples: CPU s per s with the X server's (ratio to the plain baseline at that size), +of"
  echo "which the X server's, ticks lost in all runs/of them to drawing, median tick rate"
  printf '%-10s %-8s %-34s %-34s %s\n' "size" "screen" "now" "before" "baseline CPU"
  for size in $SIZES; do
    cb=$(cpu "$(file baseline "$size")")
    for screen in home4 game4 baseline_view baseline_view_box; do
      printf '%-10s %-8s %-34s %-34s %s\n' "$size/$(threads_at "$size")" "${screen%4}" "$(cell "$(file "$screen" "$size")" "$cb")" \
        "$(cell "$(file "before_$screen" "$size")" "$cb")" "$cb"
    done
  done
  echo "Goal: at every size each screen's ratio no worse than at 345x540 + 0.5; no tick lost to drawing at 690x1080."
  echo "size/N: N drawing threads for every program there."
  echo "baseline_view: rondelo_baseline --view, the least a frame costs whose"
  echo "4-sample 3D view changes everywhere (one textured triangle over the window, resolved): the home"
  echo "screen's floor on this renderer. baseline_view_box: the same kept to the table's box ($HOME_BOX of the"
  echo "window's height, its whole width), presented in parts: the floor of the home screen's frames now."
fi
echo
echo "Every run's own line: $OUT/{baseline,baseline_shaded,baseline_view,baseline_view_box,game4,game2,game1,game_unmapped,replay}.txt"
