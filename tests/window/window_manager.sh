#!/usr/bin/env bash
# The game window as a desktop treats it, under a real window manager (openbox) on a 1920 x 1080
# screen: a normal top-level window with a minimum size, maximised and restored, full screen with F11
# and back with Escape, minimised and unmapped during a match, a press held while the window is
# hidden, a drag cut short by another window taking the focus, and the options panel centred again
# when the window is maximised under it. The game's state and options stay as they were.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.window_manager 1920x1080
start_window_manager window.window_manager
trap 'stop_game; stop_started' EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
xdotool windowactivate --sync "$w" 2>/dev/null || true

# A normal top-level window (a transient one is a dialog to managers), no smaller than its layout.
! xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id' || fail "the window is transient for another"
xprop -id "$w" WM_NORMAL_HINTS | grep -q 'minimum size: 345 by 400' || fail "no minimum size"
xdotool windowsize "$w" 200 200
poll 10 has_size "$w" 345 400 || fail "shrunk below its minimum: $(client_size "$w")"
resize_to "$w" 345 540 || fail "not back to 345 x 540"

start_match "$w"
shot_until "$w" "$artifacts/1-match.png" 10 laid_out "$artifacts/1-match.png" 345 540 || fail "no match"

# frame_extents: "LEFT RIGHT TOP BOTTOM" of the window's frame.
frame_extents() { xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
expect_laid_out() {
  local size; size=$(client_size "$w")
  shot_until "$w" "$artifacts/$1.png" 10 laid_out "$artifacts/$1.png" $size || fail "$1: not laid out at $size"
}

# Maximised and restored by the window manager.
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
poll 10 has_width "$w" 1920 || fail "not maximised: $(client_size "$w")"
expect_laid_out 2-maximised
import -window root "$artifacts/maximised-screen.png"
wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
poll 10 has_size "$w" 345 540 || fail "not restored: $(client_size "$w")"
expect_laid_out 3-restored

# Full screen on the desktop's mode with F11, left with Escape.
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool key F11
poll 10 has_size "$w" 1920 1080 || fail "F11 gave no full screen: $(client_size "$w")"
expect_laid_out 4-full-screen
import -window root "$artifacts/full-screen.png"
xdotool key Escape
poll 10 has_size "$w" 345 540 || fail "Escape did not leave full screen: $(client_size "$w")"
expect_laid_out 5-windowed

# Full screen left with F11 or Escape gives the window back as it was: maximised, or at the size
# and place it had.
placed() { xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
for before in maximised 600x700+300+150; do
  for key in F11 Escape; do
    case=$before-$key
    if [ "$before" = maximised ]; then
      wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
      poll 10 maximised "$w" || fail "$case: not maximised"
      poll 10 has_width "$w" 1920 || fail "$case: not maximised: $(client_size "$w")"
    else
      resize_to "$w" 600 700 || fail "$case: not 600 x 700"
      xdotool windowmove "$w" 300 150
      poll 10 bash -c "xwininfo -id $w | grep -q 'Absolute upper-left X:  301'" || fail "$case: not moved"
    fi
    read -r size_before < <(client_size "$w")
    read -r place_before < <(placed)
    xdotool windowactivate --sync "$w" 2>/dev/null || true
    xdotool key F11
    poll 10 has_size "$w" 1920 1080 || fail "$case: F11 gave no full screen: $(client_size "$w")"
    xdotool key "$key"
    poll 10 bash -c "! xprop -id $w _NET_WM_STATE | grep -q FULLSCREEN" || fail "$case: $key did not leave full screen"
    poll 10 has_size "$w" $size_before || fail "$case: back at $(client_size "$w"), not $size_before"
    poll 10 bash -c "[ \"\$(xwininfo -id $w | awk '/Absolute upper-left X/ {x=\$4} /Absolute upper-left Y/ {y=\$4} END {print x, y}')\" = '$place_before' ]" ||
      fail "$case: back at $(placed), not $place_before"
    if [ "$before" = maximised ]; then maximised "$w" || fail "$case: no longer maximised"; fi
    expect_laid_out "5-back-from-$case"
    if [ "$before" = maximised ]; then
      wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
      poll 10 has_size "$w" 345 540 || fail "$case: not restored to 345 x 540: $(client_size "$w")"
    fi
  done
done
resize_to "$w" 345 540 || fail "not back to 345 x 540"
xdotool windowmove "$w" 100 100

# Minimised, then unmapped, during a match: the match pauses, is drawn whole when shown again, and
# goes on once the player resumes it.
for how in minimised unmapped; do
  shot "$w" "$artifacts/6-before-$how.png"
  if [ "$how" = minimised ]; then xdotool windowminimize --sync "$w"; else xdotool windowunmap --sync "$w"; fi
  poll 10 bash -c "xwininfo -id $w | grep -q IsUnMapped" || fail "not $how"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the program died $how"
  if [ "$how" = minimised ]; then wmctrl -i -a "$w"; else xdotool windowmap --sync "$w"; fi
  poll 10 bash -c "xwininfo -id $w | grep -q IsViewable" || fail "not shown again after $how"
  xdotool key --window "$w" space
  expect_laid_out "7-shown-after-$how"
  differ "$artifacts/6-before-$how.png" "$artifacts/7-shown-after-$how.png" || fail "the match stood still while $how"
done
[ ! -e "$artifacts/run/options.ini" ] || fail "resizing, full screen or hiding wrote options.ini"

# A press whose release happens while the window is hidden leaves no button stuck: the header's
# images take the next clicks.
xdotool mousemove --window "$w" 172 300 mousedown 3
xdotool windowunmap --sync "$w"
xdotool mouseup 3
xdotool windowmap --sync "$w"
poll 10 bash -c "xwininfo -id $w | grep -q IsViewable" || fail "not mapped again"
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool key --window "$w" space # hidden, the match paused: back, it waits for the player
click "$w" 300 25
shot_until "$w" "$artifacts/8-panel-after-hidden-press.png" 10 panel_centred "$artifacts/8-panel-after-hidden-press.png" 345 540 ||
  fail "after a press released while hidden, the gear took no click"

# Maximised with the panel open: it is centred again on the whole window (frame included).
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
poll 10 has_width "$w" 1920 || fail "not maximised"
read -r left right top bottom < <(frame_extents)
read -r cw ch < <(client_size "$w")
# The header across the whole width says the frame is the maximised one, not what was there before.
panel_on_maximised() {
  bar_at "$1" $((cw / 2)) 25 && light_in "$1" $((cw - 57)) 13 24 24 &&
    panel_centred "$1" $((cw + left + right)) $((ch + top + bottom))
}
shot_until "$w" "$artifacts/9-panel-maximised.png" 10 panel_on_maximised "$artifacts/9-panel-maximised.png" ||
  fail "the open panel was not centred on the maximised window"
wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
poll 10 has_size "$w" 345 540 || fail "not restored"
click "$w" 172 397 # OK
shot_until "$w" "$artifacts/10-panel-closed.png" 10 laid_out "$artifacts/10-panel-closed.png" 345 540 ||
  fail "the panel did not close"

# A drag cut short by another window taking the focus ends as a release would, and the focus lost
# pauses the match: the paddle's glide home waits, and it follows no more while the button is still
# held; a click in the window resumes the match and the glide ends at home.
xmessage -geometry +0+0 "un autre programme" &
started_pids+=("$!")
poll 10 xdotool search --onlyvisible --name '^xmessage$' || fail "no other window"
other=$(xdotool search --onlyvisible --name '^xmessage$' | head -n 1)
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool key --window "$w" space # the new window took the focus for a while: the match paused
shot_until "$w" "$artifacts/11-home.png" 10 paddle_home "$artifacts/11-home.png" || fail "the paddle is not at home"
xdotool mousemove --window "$w" 172 419 mousedown 1
for x in 200 230 260 290; do xdotool mousemove --window "$w" "$x" 419; done
shot_until "$w" "$artifacts/12-dragged.png" 10 paddle_right "$artifacts/12-dragged.png" || fail "no drag"
wmctrl -i -a "$other"
card_at() { local rgb; rgb=$(pixel "$1" 80 300); set -- $rgb; [ "$1" -lt 50 ] && [ "$2" -lt 50 ] && [ "$3" -lt 50 ]; }
shot_until "$w" "$artifacts/13-focus-lost.png" 10 card_at "$artifacts/13-focus-lost.png" ||
  fail "the focus lost did not pause the match"
for x in 250 200 150; do xdotool mousemove --window "$w" "$x" 419; done
stays "$artifacts/14-not-following.png" 1 paddle_right || fail "the paddle moved in a match paused"
xdotool mouseup 1
click "$w" 172 300
shot_until "$w" "$artifacts/15-resumed.png" 10 paddle_home "$artifacts/15-resumed.png" ||
  fail "resumed, the paddle did not glide home"

kill -0 "$GAME_PID" 2>/dev/null || fail "the program died"
echo "window.window_manager: ok"
