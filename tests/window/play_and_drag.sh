#!/usr/bin/env bash
# Playing as a player does: the play image starts a match and the puck moves; the paddle follows a
# drag of the mouse and glides home when the button is let go.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
trap stop_game EXIT
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW

# The home screen: the paddle rests at the near end.
shot_until "$w" "$artifacts/1-home.png" 10 aquamarine_at "$artifacts/1-home.png" 172 419 || true

click "$w" 35 25
# The serve writes "0" in aquamarine into the player's score, right-aligned before x 161.
has_score() { for x in $(seq 135 161); do aquamarine_at "$1" "$x" 25 && return 0; done; return 1; }
shot_until "$w" "$artifacts/2-match.png" 10 has_score "$artifacts/2-match.png" || fail "no score after play"
cp "$artifacts/2-match.png" "$artifacts/2-match-a.png"
moved() { differ "$artifacts/2-match-a.png" "$1"; }
shot_until "$w" "$artifacts/3-puck-moved.png" 10 moved "$artifacts/3-puck-moved.png" || fail "nothing moves in a match"

# Drag the paddle to the right: it follows, stopping at its zone's edge.
xdotool mousemove --window "$w" 172 419 mousedown 1
for x in 190 210 230 250 270 290 310; do xdotool mousemove --window "$w" "$x" 419; done
paddle_right() { aquamarine_at "$1" 255 417 && ! aquamarine_at "$1" 172 419; }
shot_until "$w" "$artifacts/4-dragged.png" 10 paddle_right "$artifacts/4-dragged.png" || fail "the paddle did not follow"
xdotool mouseup 1
paddle_home() { aquamarine_at "$1" 172 419; }
shot_until "$w" "$artifacts/5-home-again.png" 10 paddle_home "$artifacts/5-home-again.png" || fail "no glide home"
echo "window.play_and_drag: ok"
