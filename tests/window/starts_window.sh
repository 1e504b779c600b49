#!/usr/bin/env bash
# The game starts as a player starts it: a window named "Rondelo" with a 345 x 540 client area,
# showing the home screen, that closes when asked.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
trap stop_game EXIT

start_game "$game" "$artifacts/run"
size=$(client_size "$GAME_WINDOW")
[ "$size" = "345 540" ] || fail "client area is $size, not 345 540"
poll 10 bash -c "xwininfo -id $GAME_WINDOW | grep -q 'Map State: IsViewable'" || fail "window not mapped"
shot "$GAME_WINDOW" "$artifacts/home.png"
[ -s "$artifacts/home.png" ] || fail "no screenshot"
# Closing the window ends the program.
xdotool windowclose "$GAME_WINDOW" 2>/dev/null || xdotool windowkill "$GAME_WINDOW"
poll 20 bash -c "! kill -0 $GAME_PID" || fail "the program did not end when its window closed"
GAME_PID=""
[ ! -e "$artifacts/run/options.ini" ] || fail "a run without OK wrote options.ini"
echo "window.starts_window: ok"
