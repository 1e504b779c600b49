#!/usr/bin/env bash
# rondelo-replay --gl draws real frames: the client area as the player sees it, saved with `frame`.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
replay=$2 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
printf 'ticks 20\nframe %s\ncall actJouerExecute\nticks 30\nframe %s\n' \
  "$artifacts/home.png" "$artifacts/match.png" | "$replay" --gl --seed 7 --dir "$artifacts" > "$artifacts/dump.txt"
[ "$(identify -format '%w %h' "$artifacts/match.png")" = "345 540" ] || fail "frame is not 345 x 540"
aquamarine_at "$artifacts/match.png" 172 419 || fail "no player's paddle at its rest place"
has_score() { for x in $(seq 135 161); do aquamarine_at "$1" "$x" 25 && return 0; done; return 1; }
has_score "$artifacts/match.png" || fail "no score in the header after the serve"
differ "$artifacts/home.png" "$artifacts/match.png" || fail "home and match frames are the same"
echo "window.replay_frames: ok"
