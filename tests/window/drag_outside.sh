#!/usr/bin/env bash
# Drags past the window's edge: a drag of the paddle that leaves the window, moves outside, comes
# back and is released outside, three ways: on a bare X server with the window focused (SDL holds
# the pointer), with another window focused (SDL refuses to: the game reads the pointer from the
# server itself), and under a window manager; and a press released while the window is hidden.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.drag_outside 1024x768
trap 'stop_game; stop_started' EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
xdotool windowmove "$w" 300 20

start_match "$w"
xdotool windowfocus --sync "$w"
drag_past_edge "$artifacts/bare"

xmessage -geometry +0+0 "un autre programme" &
started_pids+=("$!")
poll 10 xdotool search --onlyvisible --name '^xmessage$' || fail "no other window to focus"
other=$(xdotool search --onlyvisible --name '^xmessage$' | head -n 1)
xdotool windowfocus --sync "$other"
# The focus lost paused the match; a click resumes it, and leaves the focus where it is.
click "$w" 172 300
drag_past_edge "$artifacts/unfocused"

# A press of the right button whose release happens while the window is hidden, on a bare server:
# the gear still takes the next click.
xdotool mousemove --window "$w" 172 300 mousedown 3
xdotool windowunmap --sync "$w"
xdotool mouseup 3
xdotool windowmap --sync "$w"
poll 10 bash -c "xwininfo -id $w | grep -q IsViewable" || fail "not mapped again"
xdotool key --window "$w" space # hidden, the match paused: back, it waits for the player
click "$w" 300 25
shot_until "$w" "$artifacts/panel-after-hidden-release.png" 10 panel_open "$artifacts/panel-after-hidden-release.png" ||
  fail "after a press released while hidden, the gear took no click"

# A game started under a window manager, as on a desktop.
stop_game
start_window_manager window.drag_outside
start_game "$game" "$artifacts/run-managed"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
start_match "$w"
drag_past_edge "$artifacts/managed"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program died"
echo "window.drag_outside: ok"
