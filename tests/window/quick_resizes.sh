#!/usr/bin/env bash
# The window resized faster than frames are drawn: sizes set a few milliseconds apart on a bare X
# server, then a corner of the frame dragged in small steps under a window manager (openbox). The
# program used to die within a few dozen steps (an X error on presenting a part of a frame at a size
# the window no longer had). It lives through both, and its last frame is laid out for the last size.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.quick_resizes 1920x1080
trap 'stop_game; stop_started' EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the program died $1: $(tail -n 5 "$artifacts/run/stderr.txt")"; }
settles_at() {
  poll 10 has_size "$w" "$1" "$2" || fail "$3: the window did not settle at $1 x $2 (it is $(client_size "$w"))"
  shot_until "$w" "$artifacts/$3.png" 10 laid_out "$artifacts/$3.png" "$1" "$2" ||
    fail "$3: the last frame is not laid out for $1 x $2 (see $artifacts/$3.png)"
}

xdotool windowmove "$w" 0 0
start_match "$w"
shot_until "$w" "$artifacts/0-match.png" 10 laid_out "$artifacts/0-match.png" 345 540 || fail "no match"

# Random sizes between the minimum and 1845 x 1000, 2 to 7 ms apart, the same ones every run.
RANDOM=22
for i in $(seq 1 300); do
  xdotool windowsize "$w" $((345 + RANDOM % 1501)) $((400 + RANDOM % 601)) || alive "at quick resize $i"
  sleep "0.00$((2 + RANDOM % 6))"
  [ $((i % 25)) -ne 0 ] || alive "after $i quick resizes"
done
alive "after the quick resizes"
xdotool windowsize "$w" 900 700
settles_at 900 700 1-after-quick-resizes

# Under openbox, the frame's bottom right corner dragged out and back in steps of a few pixels, then
# released where the window is 700 x 800.
start_window_manager window.quick_resizes
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
xdotool windowmove "$w" 100 100
poll 10 bash -c "xwininfo -id $w | grep -q 'Absolute upper-left X:  101'" || fail "the window did not move"
read -r x y < <(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
read -r cw ch < <(client_size "$w")
read -r _ right _ bottom < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
cx=$((x + cw + right - 2)) cy=$((y + ch + bottom - 2)) # on the frame's corner grip
xdotool mousemove "$cx" "$cy" mousedown 1
for i in $(seq 1 320); do
  d=$((i % 80 < 40 ? i % 80 : 80 - i % 80))
  xdotool mousemove $((cx + d * 9)) $((cy - d * 3))
  [ $((i % 40)) -ne 0 ] || alive "after $i steps of the corner"
done
for i in $(seq 1 20); do xdotool mousemove $((cx + (700 - cw) * i / 20)) $((cy + (800 - ch) * i / 20)); done
xdotool mouseup 1
alive "after the corner was dragged"
xdotool key --window "$w" space # the window manager's grab took the focus and paused the match
settles_at 700 800 2-after-corner-drag

grep -q "X Error" "$artifacts/run/stderr.txt" && fail "X errors: $(cat "$artifacts/run/stderr.txt")"
echo "window.quick_resizes: ok"
