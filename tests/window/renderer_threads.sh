#!/usr/bin/env bash
# Mesa's software renderer draws with the threads it loaded with, and the game chooses them for the
# size its window opens at: none at the design size (its own thread draws), more for larger windows
# (no more than the CPUs the process may use). A window that grows past them is made again with
# more once its size has settled, and keeps what it had, under openbox: its place and size, "above"
# and its desktop, a drag under way (it waits until the button is up), minimised (it waits until
# shown), maximised and its restore size, full screen and back; one window of the game, and no
# thread left behind (every thread but the drawing ones and their second pool stays as it was at
# the start). At a desktop scale of 2 the window opens with the count of its real size. A count the
# player set is never changed.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/threads.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.renderer_threads 1920x1080
start_window_manager window.renderer_threads
trap 'stop_game; stop_started' EXIT
wmctrl -n 2 # two desktops

# On two CPUs the middle count is already the largest: the maximised window is then not made again.
[ "$small" -lt "$middle" ] && [ "$middle" -le "$large" ] || {
  echo "window.renderer_threads: skipped (one CPU, one count)"
  exit 0
}

game_window() { xdotool search --onlyvisible --name '^Rondelo$'; }
one_window() { [ "$(game_window | wc -l)" = 1 ]; }
# keeps_threads N SECONDS: the count stays N while watched.
keeps_threads() {
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do has_threads "$1" || return 1; sleep 0.2; done
}
place() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
at_place() { [ "$(place "$1")" = "$2" ]; }
states() { xprop -id "$1" _NET_WM_STATE _NET_WM_DESKTOP; }
above_on_second_desktop() { states "$1" | grep -q _NET_WM_STATE_ABOVE && states "$1" | grep -q 'DESKTOP(CARDINAL) = 1$'; }
iconic() { xprop -id "$1" WM_STATE | grep -q Iconic; }
full_screen() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

unset LP_NUM_THREADS # the game's own choice, which lib.bash pins for the other tests
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
poll 10 has_threads "$small" || fail "$(drawing_threads) drawing threads at the design size, not $small"
others=$(other_threads)

# Resized with a button held in the window (a drag under way), on the second desktop, above the
# others: it waits until the button is up, then is made again in the same place, as it was.
xdotool windowmove "$w" 100 100
poll 10 bash -c "[ \"\$(xwininfo -id $w | awk '/Absolute upper-left X/ {print \$NF}')\" != 788 ]" ||
  fail "the window did not move"
here=$(place "$w")
wmctrl -i -r "$w" -b add,above
wmctrl -i -r "$w" -t 1
wmctrl -s 1
poll 10 above_on_second_desktop "$w" || fail "openbox did not take the window above, to desktop 1: $(states "$w")"
xdotool mousemove --window "$w" 20 520 mousedown 1
resize_to "$w" 500 700 || { xdotool mouseup 1; fail "not resized: $(client_size "$w")"; }
keeps_threads "$small" 2 || { xdotool mouseup 1; fail "made again during a drag"; }
xdotool mouseup 1
poll 15 has_threads "$middle" || fail "at 500 x 700, $(drawing_threads) drawing threads, not $middle"
poll 10 one_window || fail "$(game_window | wc -l) windows of the game"
w=$(game_window)
poll 10 has_size "$w" 500 700 || fail "made again at $(client_size "$w"), not 500 x 700"
poll 10 at_place "$w" "$here" || fail "made again at $(place "$w"), not $here"
above_on_second_desktop "$w" || fail "made again, it lost its desktop or above: $(states "$w")"
poll 10 same_others || fail "made again, $(other_threads) other threads, not $others"
normal=$(place "$w")

# Maximised and minimised at once, so that the size settles while nobody sees the window: it stays
# minimised, and is made again once shown, maximised; restored, it comes back at its size and place.
start_match "$w"
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
xdotool windowminimize "$w"
poll 10 iconic "$w" || fail "not minimised"
keeps_threads "$middle" 2 || fail "made again while minimised"
iconic "$w" || fail "the window was shown again while minimised"
wmctrl -i -a "$w"
poll 15 has_threads "$large" || fail "maximised, the renderer draws with $(drawing_threads) threads, not $large"
poll 10 one_window || fail "$(game_window | wc -l) windows of the game"
w=$(game_window)
poll 10 maximised "$w" || fail "the window made again is not maximised"
poll 10 has_width "$w" 1920 || fail "the window made again is $(client_size "$w")"
above_on_second_desktop "$w" || fail "made again maximised, it lost its desktop or above: $(states "$w")"
# Minimised, the match paused: a click resumes it. The window made again may still be telling the
# game it went and came back (which pauses it anew), so the click is given until the match shows.
size=$(client_size "$w")
resumed() { click "$w" 960 540; shot "$w" "$1"; laid_out "$1" $size; }
poll 10 resumed "$artifacts/2-maximised.png" || fail "the window made again is not laid out at $size, in a match"
poll 10 same_others || fail "made again, $(other_threads) other threads, not $others"

wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
poll 10 has_size "$w" 500 700 || fail "not restored to 500 x 700: $(client_size "$w")"
poll 10 at_place "$w" "$normal" || fail "restored at $(place "$w"), not $normal"
shot_until "$w" "$artifacts/3-restored.png" 10 laid_out "$artifacts/3-restored.png" 500 700 || fail "not laid out restored"
keeps_threads "$large" 2 || fail "restored, the count changed to $(drawing_threads)"
one_window || fail "restored, $(game_window | wc -l) windows of the game"
same_others || fail "restored, $(other_threads) other threads, not $others"
stop_game
wmctrl -s 0

# Full screen from the design size: made again in full screen; Escape brings it back as it was.
start_game "$game" "$artifacts/run-full"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
poll 10 has_threads "$small" || fail "$(drawing_threads) drawing threads at the design size, not $small"
others=$(other_threads)
here=$(place "$w")
xdotool key --window "$w" F11
poll 15 has_threads "$large" || fail "in full screen, $(drawing_threads) drawing threads, not $large"
poll 10 one_window || fail "$(game_window | wc -l) windows of the game"
w=$(game_window)
poll 10 full_screen "$w" || fail "the window made again is not in full screen: $(states "$w")"
poll 10 has_size "$w" 1920 1080 || fail "the window made again is $(client_size "$w")"
header_across() { bar_at "$1" 960 25 && light_in "$1" $((1920 - 57)) 13 24 24; }
shot_until "$w" "$artifacts/4-full.png" 10 header_across "$artifacts/4-full.png" ||
  fail "not laid out in full screen"
xdotool key --window "$w" Escape
poll 10 has_size "$w" 345 540 || fail "back from full screen at $(client_size "$w")"
poll 10 at_place "$w" "$here" || fail "back from full screen at $(place "$w"), not $here"
poll 10 same_others || fail "made again, $(other_threads) other threads, not $others"
stop_game

# The player's count stands.
LP_NUM_THREADS=3 start_game "$game" "$artifacts/run-player"
w=$GAME_WINDOW
poll 10 has_threads 3 || fail "the player's 3 threads are $(drawing_threads)"
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
poll 10 has_width "$w" 1920 || fail "not maximised: $(client_size "$w")"
keeps_threads 3 2 || fail "the player's count was changed to $(drawing_threads)"
[ "$(game_window)" = "$w" ] || fail "the window was made again over the player's count"
stop_game

# Twice the design size at a scale of 2, less the 25 pixels of the frame this screen has no room
# for (690 x 1055): the count for that size from the start.
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
start_game "$game" "$artifacts/run-scaled"
w=$GAME_WINDOW
poll 10 has_size "$w" 690 1055 || fail "at scale 2 the window is $(client_size "$w")"
scaled=$(count_for 690 1055)
poll 10 has_threads "$scaled" || fail "at scale 2, $(drawing_threads) drawing threads, not $scaled"
scaled_home() { bar_at "$1" 345 50 && light_in "$1" 490 1029 180 20; } # the header, the footer's text
shot_until "$w" "$artifacts/4-scaled.png" 10 scaled_home "$artifacts/4-scaled.png" || fail "not laid out at scale 2"
echo "window.renderer_threads: ok"
