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
has_score() { # FILE [SCALE]
  local s=${2:-1} x
  for x in $(seq $((135 * s)) $((161 * s))); do aquamarine_at "$1" "$x" $((25 * s)) && return 0; done
  return 1
}
has_score "$artifacts/match.png" || fail "no score in the header after the serve"
differ "$artifacts/home.png" "$artifacts/match.png" || fail "home and match frames are the same"

# --scale 2: frames twice the client size, the same picture on more pixels (letters and edges drawn
# at the finer size, so it matches the design-size frame closely but not exactly once halved); a
# resize keeps the scale.
for scale in 1 2; do
  printf 'ticks 20\ncall actJouerExecute\nticks 30\nframe %s\nresize 400 460\nframe %s\ndump\n' \
    "$artifacts/match-${scale}x.png" "$artifacts/resized-${scale}x.png" |
    "$replay" --gl --seed 7 --scale "$scale" --dir "$artifacts" > "$artifacts/dump-${scale}x.txt"
done
[ "$(identify -format '%w %h' "$artifacts/match-2x.png")" = "690 1080" ] || fail "the frame at scale 2 is not 690 x 1080"
[ "$(identify -format '%w %h' "$artifacts/resized-2x.png")" = "800 920" ] || fail "resized at scale 2, the frame is not 800 x 920"
cmp -s "$artifacts/dump-1x.txt" "$artifacts/dump-2x.txt" || fail "the scale changed the game"
aquamarine_at "$artifacts/match-2x.png" 344 838 || fail "no player's paddle at twice its rest place"
has_score "$artifacts/match-2x.png" 2 || fail "no score in the header at scale 2"
convert "$artifacts/match-2x.png" -filter box -resize 50% "$artifacts/match-2x-halved.png"
error=$(compare -metric RMSE "$artifacts/match-1x.png" "$artifacts/match-2x-halved.png" null: 2>&1 || true)
error=$(echo "$error" | sed 's/.*(\(.*\))/\1/')
awk "BEGIN { exit !($error < 0.05) }" || fail "halved, the scale-2 frame is not the design-size picture (RMSE $error)"
echo "window.replay_frames: ok"
