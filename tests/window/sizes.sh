#!/usr/bin/env bash
# The window at any size, on a bare X server as large as a 4K screen: grown, shrunk, very wide, very
# tall, at the layout's minimum and beyond it, every frame is what the layout gives at that size
# (the program used to die as soon as its window grew, and drew shrunk windows too low). The options
# panel opens centred, and is centred again when the window changes size under it.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.sizes 3840x2160
trap 'stop_game; stop_started' EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW

xdotool windowmove "$w" 0 0 # the largest sizes fill the screen
start_match "$w"
sizes="345x541 600x900 700x540 1200x540 300x400 345x400 2000x500 400x1600 3840x2160 345x540"
for size in $sizes; do
  cw=${size%x*} ch=${size#*x}
  resize_to "$w" "$cw" "$ch" || fail "the window did not take the size $size (it is $(client_size "$w"))"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the program died at $size: $(tail -n 3 "$artifacts/run/stderr.txt")"
  shot_until "$w" "$artifacts/$size.png" 10 laid_out "$artifacts/$size.png" "$cw" "$ch" ||
    fail "the frame at $size is not laid out for that size (see $artifacts/$size.png)"
done

# The panel opens centred on the window, and follows it when the window changes size.
click "$w" 300 25
shot_until "$w" "$artifacts/panel-345x540.png" 10 panel_centred "$artifacts/panel-345x540.png" 345 540 ||
  fail "the panel did not open centred"
resize_to "$w" 700 900 || fail "no resize with the panel open"
shot_until "$w" "$artifacts/panel-700x900.png" 10 panel_centred "$artifacts/panel-700x900.png" 700 900 ||
  fail "the open panel was not centred again at 700 x 900"
resize_to "$w" 400 460 || fail "no resize with the panel open"
shot_until "$w" "$artifacts/panel-400x460.png" 10 panel_centred "$artifacts/panel-400x460.png" 400 460 ||
  fail "the open panel was not centred again at 400 x 460"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program died"
grep -q "X Error" "$artifacts/run/stderr.txt" && fail "X errors: $(cat "$artifacts/run/stderr.txt")"
echo "window.sizes: ok"
