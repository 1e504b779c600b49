#!/usr/bin/env bash
# Mesa's software renderer draws with the threads it loaded with, and the game chooses them for the
# size its window opens at: two at the design size, six at twice it (no more than the CPUs).
# Maximised in a match under openbox, the window is made again once its size has settled, with six:
# it comes back maximised, laid out, the match still on, one window of the game; restored, it keeps
# them. At a desktop scale of 2 the window opens with six from the start. A count the player set is
# never changed.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.renderer_threads 1920x1080
start_window_manager window.renderer_threads
trap 'stop_game; stop_started' EXIT

# The counts the game chooses, no more than the machine has (as SDL counts its CPUs).
cpus=$(getconf _NPROCESSORS_ONLN)
small=$((cpus < 2 ? cpus : 2)) large=$((cpus < 6 ? cpus : 6))

# The renderer's drawing threads in the game's process (the driver names them llvmpipe-N).
drawing_threads() { cat /proc/"$GAME_PID"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-' || true; }
has_threads() { [ "$(drawing_threads)" = "$1" ]; }
game_window() { xdotool search --onlyvisible --name '^Rondelo$'; }
one_window() { [ "$(game_window | wc -l)" = 1 ]; }
# keeps_threads N SECONDS: the count stays N while watched.
keeps_threads() {
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do has_threads "$1" || return 1; sleep 0.2; done
}

unset LP_NUM_THREADS # the game's own choice, which lib.bash pins for the other tests
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
poll 10 has_threads "$small" || fail "$(drawing_threads) drawing threads at the design size, not $small"
start_match "$w"
shot_until "$w" "$artifacts/1-match.png" 10 laid_out "$artifacts/1-match.png" 345 540 || fail "no match"

wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
poll 15 has_threads "$large" || fail "maximised, the renderer draws with $(drawing_threads) threads, not $large"
poll 10 one_window || fail "$(game_window | wc -l) windows of the game"
w=$(game_window)
poll 10 maximised "$w" || fail "the window made again is not maximised"
poll 10 has_width "$w" 1920 || fail "the window made again is $(client_size "$w")"
size=$(client_size "$w")
shot_until "$w" "$artifacts/2-maximised.png" 10 laid_out "$artifacts/2-maximised.png" $size ||
  fail "the window made again is not laid out at $size, in a match"

wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
poll 10 has_size "$w" 345 540 || fail "not restored: $(client_size "$w")"
shot_until "$w" "$artifacts/3-restored.png" 10 laid_out "$artifacts/3-restored.png" 345 540 || fail "not laid out restored"
keeps_threads "$large" 2 || fail "restored, the count changed to $(drawing_threads)"
one_window || fail "restored, $(game_window | wc -l) windows of the game"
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
# for (690 x 1055): six from the start.
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
start_game "$game" "$artifacts/run-scaled"
w=$GAME_WINDOW
poll 10 has_size "$w" 690 1055 || fail "at scale 2 the window is $(client_size "$w")"
poll 10 has_threads "$large" || fail "at scale 2, $(drawing_threads) drawing threads, not $large"
scaled_home() { bar_at "$1" 345 50 && light_in "$1" 490 1029 180 20; } # the header, the footer's text
shot_until "$w" "$artifacts/4-scaled.png" 10 scaled_home "$artifacts/4-scaled.png" || fail "not laid out at scale 2"
echo "window.renderer_threads: ok"
