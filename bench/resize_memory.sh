#!/usr/bin/env bash
# Memory after quick size changes: the game's window cycled CYCLES times between 1845 x 1000 and
# 345 x 540, a frame or so at each size, then left at 345 x 540. Prints the resident memory once the
# size has settled and the peak from then on, beside the peak of a fresh start at 345 x 540 (the
# home screen in both). Then full screen (F11 on a 1920 x 1080 screen, under openbox): the peak
# from the key on, beside the resident memory once it has settled there. See docs/performance.md.
#   bench/resize_memory.sh [GAME]     GAME: build/release/rondelo by default
# The drawing threads are held to LP_NUM_THREADS (4 unless set, as in the window tests); with
# THREADS=auto the game chooses, and makes its window again with more at full screen.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/window/lib.bash
. scripts/display.bash
if [ "${THREADS:-}" = auto ]; then unset LP_NUM_THREADS; fi
game=${1:-build/release/rondelo}
cycles=${CYCLES:-20}
work=$(mktemp -d /tmp/rondelo-resize-memory-XXXXXX)
own_display bench.resize_memory 1920x1080
trap 'stop_game; stop_started; rm -rf "$work"' EXIT

kib() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
mib() { awk "BEGIN { printf \"%.0f\", $1 / 1024 }"; }

start_game "$game" "$work/fresh"
sleep 3
fresh=$(kib "$GAME_PID" VmHWM)
stop_game

start_game "$game" "$work/cycled"
w=$GAME_WINDOW
xdotool windowmove "$w" 0 0
sleep 1
for _ in $(seq 1 "$cycles"); do
  xdotool windowsize "$w" 1845 1000; sleep 0.15
  xdotool windowsize "$w" 345 540; sleep 0.15
done
resize_to "$w" 345 540 || fail "the window did not settle at 345 x 540"
cycled_peak=$(kib "$GAME_PID" VmHWM)
sleep 2
settled=$(kib "$GAME_PID" VmRSS)
echo 5 > "/proc/$GAME_PID/clear_refs" # the peak counts again from here
sleep 3
after=$(kib "$GAME_PID" VmHWM)
stop_game

# Full screen needs a window manager: without one the window keeps its size.
start_window_manager bench.resize_memory
trap 'stop_game; stop_started; rm -rf "$work"' EXIT
start_game "$game" "$work/full"
poll 10 bash -c "xprop -id $GAME_WINDOW _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
sleep 3
echo 5 > "/proc/$GAME_PID/clear_refs"
xdotool windowactivate --sync "$GAME_WINDOW" 2>/dev/null || xdotool windowfocus --sync "$GAME_WINDOW"
xdotool key F11
full_screen() { [ "$(client_size "$GAME_WINDOW")" = "1920 1080" ]; }
poll 10 full_screen || fail "the window did not go full screen: $(client_size "$GAME_WINDOW")"
sleep 4 # the size settles, the allocator gives back what it freed
full_peak=$(kib "$GAME_PID" VmHWM)
full_settled=$(kib "$GAME_PID" VmRSS)
full_threads=$(cat /proc/"$GAME_PID"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-' || true)
stop_game

echo "fresh start at 345 x 540, peak:         $(mib "$fresh") MB"
echo "during $cycles cycles, peak:                $(mib "$cycled_peak") MB"
echo "settled at 345 x 540 after them:        $(mib "$settled") MB"
echo "peak from then on:                      $(mib "$after") MB ($(awk "BEGIN { printf \"%.2f\", $after / $fresh }") x the fresh start)"
echo "full screen 1920 x 1080, peak:          $(mib "$full_peak") MB ($(awk "BEGIN { printf \"%.2f\", $full_peak / $full_settled }") x settled)"
echo "full screen, settled:                   $(mib "$full_settled") MB"
threads=${LP_NUM_THREADS:-chosen by the game}
echo "drawing threads: $threads, $full_threads at full screen"
