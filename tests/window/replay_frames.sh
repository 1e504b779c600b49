#!/usr/bin/env bash
# rondelo-replay --gl draws real frames: the client area as the player sees it, saved with `frame`.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
replay=$2 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
printf 'frame %s\nticks 20\nframe %s\ncall actJouerExecute\nticks 30\nframe %s\n' \
  "$artifacts/start.png" "$artifacts/home.png" "$artifacts/match.png" |
  "$replay" --gl --seed 7 --dir "$artifacts" > "$artifacts/dump.txt"
# At time 0 the window is not shown yet (the result text still stands in the form's state): nothing
# of it, and above all no giant result text over the table.
[ "$(identify -format '%w %h' "$artifacts/start.png")" = "345 540" ] || fail "frame at 0 is not 345 x 540"
white_in() { # FILE X Y W H: some pixel of that rectangle is near white on every channel
  [ "$(convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'min(r,min(g,b))>0.75' -format '%[fx:maxima>0.5]' info:)" = 1 ]
}
! white_in "$artifacts/start.png" 0 150 345 250 || fail "the frame at time 0 shows white letters over the table"
! white_in "$artifacts/home.png" 0 150 345 250 || fail "the home frame shows white letters over the table"
[ "$(identify -format '%w %h' "$artifacts/match.png")" = "345 540" ] || fail "frame is not 345 x 540"
aquamarine_at "$artifacts/match.png" 172 419 || fail "no player's paddle at its rest place"
has_score() { for x in $(seq 135 161); do aquamarine_at "$1" "$x" 25 && return 0; done; return 1; }
has_score "$artifacts/match.png" || fail "no score in the header after the serve"
differ "$artifacts/home.png" "$artifacts/match.png" || fail "home and match frames are the same"
echo "window.replay_frames: ok"
