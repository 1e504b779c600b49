#!/usr/bin/env bash
# The keys of the real program: Space starts a match, the arrows move the paddle, P pauses (the card
# over the view, nothing moving) and Space resumes; the window unmapped pauses the match, which waits
# for the player once it is back; Ctrl+Q ends the program at once with status 0, writing nothing.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.keys 1024x768
trap 'stop_game; stop_started' EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW

# The pause card: dark in the middle of the view, where the table is light.
card_at() { local rgb; rgb=$(pixel "$1" 80 300); set -- $rgb; [ "$1" -lt 50 ] && [ "$2" -lt 50 ] && [ "$3" -lt 50 ]; }
no_card() { ! card_at "$1"; }
has_score() { for x in $(seq 135 161); do aquamarine_at "$1" "$x" 25 && return 0; done; return 1; }

xdotool key --window "$w" space
shot_until "$w" "$artifacts/1-match.png" 10 has_score "$artifacts/1-match.png" || fail "Space started no match"
xdotool keydown --window "$w" Right
shot_until "$w" "$artifacts/2-right.png" 10 paddle_right "$artifacts/2-right.png" || fail "Right moved no paddle"
xdotool keyup --window "$w" Right

xdotool key --window "$w" p
shot_until "$w" "$artifacts/3-paused.png" 10 card_at "$artifacts/3-paused.png" || fail "P showed no pause card"
unchanged() { ! differ "$artifacts/3-paused.png" "$1"; }
stays "$artifacts/3-still.png" 1 unchanged || fail "something moved during the pause"
xdotool key --window "$w" space
shot_until "$w" "$artifacts/4-resumed.png" 10 no_card "$artifacts/4-resumed.png" || fail "Space did not resume"

xdotool windowunmap --sync "$w"
xdotool windowmap --sync "$w"
poll 10 xdotool search --onlyvisible --name '^Rondelo$' || fail "the window did not come back"
shot_until "$w" "$artifacts/5-back.png" 10 card_at "$artifacts/5-back.png" || fail "the unmapped window did not pause"

# Only the presses: the program ends on the Q's, and a release sent after it would be sent to a
# window that is gone (xdotool then fails with BadWindow, depending on who is quicker).
xdotool keydown --window "$w" ctrl+q
poll 10 bash -c "! kill -0 $GAME_PID" || fail "Ctrl+Q did not end the program"
status=0; wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" = 0 ] || fail "Ctrl+Q: status $status"
[ ! -e "$artifacts/run/options.ini" ] || fail "Ctrl+Q wrote options.ini"
echo "window.keys: ok"
