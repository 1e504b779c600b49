#!/usr/bin/env bash
# On X11 the desktop's scale is its Xft.dpi: at 192 the window opens at twice the design size
# (690 x 1080 device pixels), cannot be made smaller than twice the layout's minimum, draws the
# header, the gear, the table and the footer at their doubled places with crisp text, and takes
# clicks and drags at device pixels as the logical ones they are.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.scale_x11 1600x1400
start_window_manager window.scale_x11
# After the manager: a bare Xvfb forgets its resources when its last client leaves.
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
trap 'stop_game; stop_started' EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
poll 10 has_size "$w" 690 1080 || fail "the window is $(client_size "$w"), not 690 x 1080"

shot_until "$w" "$artifacts/home.png" 10 home_at "$artifacts/home.png" 2 || fail "the home screen is not laid out at scale 2"
crisp_in "$artifacts/home.png" 490 1054 180 20 || fail "the footer's text is not drawn at the screen's pixels"

click "$w" 70 50 # the play image
shot_until "$w" "$artifacts/match.png" 10 match_at "$artifacts/match.png" 2 || fail "a click on play started no match"

# The paddle follows a drag counted in device pixels, at half their number in the layout.
xdotool mousemove --window "$w" 344 838 mousedown 1
for x in 380 420 460 500 510; do xdotool mousemove --window "$w" "$x" 838; done
right() { aquamarine_at "$1" 464 838 && ! aquamarine_at "$1" 344 838; }
shot_until "$w" "$artifacts/drag.png" 10 right "$artifacts/drag.png" || fail "the paddle did not follow the drag"
xdotool mouseup 1

# The least size is the layout's minimum (345 x 400) at the screen's scale.
xdotool windowsize "$w" 300 300
poll 10 has_size "$w" 690 800 || fail "made smaller, the window is $(client_size "$w"), not 690 x 800"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program died"
echo "window.scale_x11: ok"
