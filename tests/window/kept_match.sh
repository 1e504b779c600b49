#!/usr/bin/env bash
# A match played in the window is kept beside the executable of a build tree, and the replay tool
# plays the kept file to the same end: the same final score and the same sounds, in order. The
# match is short (the puck at its fastest, the CPU at its weakest), and the player moves by keys
# and by a drag and pauses once, so that every kind of input is in the file.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 replay=$2 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts/run" "$artifacts/data"
trap stop_game EXIT
export XDG_DATA_HOME="$artifacts/data" # a build tree's game writes nothing there
printf '[OPTIONS]\r\nIA=0.5\r\nVitesse=2.8\r\nMultisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=2.5\r\n' \
  > "$artifacts/run/options.ini"
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
kept="$artifacts/run/derniere-partie.replay"

click "$w" 35 25
has_score() { for x in $(seq 135 161); do aquamarine_at "$1" "$x" 25 && return 0; done; return 1; }
shot_until "$w" "$artifacts/1-match.png" 10 has_score "$artifacts/1-match.png" || fail "no score after play"
# A key held until the paddle has left its rest, a drag, then a pause held until the picture stands
# still, and the other key.
away() { ! aquamarine_at "$1" 172 419; }
xdotool keydown Left
shot_until "$w" "$artifacts/2-left.png" 10 away "$artifacts/2-left.png" || fail "the left key moves nothing"
xdotool keyup Left
xdotool mousemove --window "$w" 172 419 mousedown 1
for x in 190 210 230 250; do xdotool mousemove --window "$w" "$x" 415; done
xdotool mouseup 1
xdotool key p
shot "$w" "$artifacts/3-paused-a.png"
still() { shot "$w" "$artifacts/3-paused-a.png"; ! differ "$artifacts/3-paused-b.png" "$artifacts/3-paused-a.png"; }
shot_until "$w" "$artifacts/3-paused-b.png" 10 still || fail "the pause holds nothing"
xdotool key p
xdotool keydown Right
shot_until "$w" "$artifacts/4-right.png" 10 away "$artifacts/4-right.png" || fail "the right key moves nothing"
xdotool keyup Right
poll 120 test -s "$kept" || fail "no kept match beside the executable"
[ -z "$(ls -A "$artifacts/data")" ] || fail "a build tree's game wrote into the data folder"
grep -q '^keydown Left 80$' "$kept" || fail "the held key is not in the kept match"
grep -q '^press 172 419 left$' "$kept" || fail "the drag is not in the kept match"
grep -q '^keydown P 19$' "$kept" || fail "the pause is not in the kept match"

# The tool plays the kept file to the live match's end.
"$replay" --dir "$artifacts/run" < "$kept" > "$artifacts/dumps.json"
live_end=$(sed -n 's/^# fin : //p' "$kept")
live_sounds=$(sed -n 's/^# sons ://p' "$kept")
python3 - "$artifacts/dumps.json" "$live_end" "$live_sounds" <<'PY'
import json, sys
last = json.loads(open(sys.argv[1]).read().splitlines()[-1])
end = "jeu %d, joueur %d, CPU %d" % (last["jeu"], last["scoreJoueur"], last["scoreCPU"])
sounds = "".join(" " + s for s in last["sounds"])
if end != sys.argv[2]: sys.exit("FAIL: replayed end %r, live %r" % (end, sys.argv[2]))
if sounds != sys.argv[3]: sys.exit("FAIL: replayed sounds %r, live %r" % (sounds, sys.argv[3]))
if last["jeu"] not in (3, 4) or 7 not in (last["scoreJoueur"], last["scoreCPU"]):
    sys.exit("FAIL: the kept match does not end with a result: %r" % end)
if last["errors"]: sys.exit("FAIL: errors in the replay: %r" % last["errors"])
PY

# R plays the match again in the window under a card; a key stops it, and the result is back as
# it was; played to its end, the same result comes back. Neither writes the options or the file.
cp "$artifacts/run/options.ini" "$artifacts/options-before.ini"
cp "$kept" "$artifacts/kept-before.replay"
settled() { light_in "$1" 0 180 345 160; } # the result's text tumbles over the table
card() { colour_near "$1" 48 90 232 135 84 30; }
header() { convert "$1" -crop 345x50+0+0 +repage "$2"; }
same_header() { header "$1" "$artifacts/header.png"; ! differ "$artifacts/header.png" "$artifacts/header-result.png"; }
shot_until "$w" "$artifacts/5-result.png" 10 settled "$artifacts/5-result.png" || fail "no result screen"
header "$artifacts/5-result.png" "$artifacts/header-result.png"
xdotool key r
shot_until "$w" "$artifacts/6-again.png" 10 card "$artifacts/6-again.png" || fail "R shows no card"
playing() { ! same_header "$1"; }
shot_until "$w" "$artifacts/7-again-match.png" 10 playing "$artifacts/7-again-match.png" ||
  fail "the match played again shows its own score"
xdotool key x
stopped() { ! card "$1" && settled "$1" && same_header "$1"; }
shot_until "$w" "$artifacts/8-stopped.png" 10 stopped "$artifacts/8-stopped.png" || fail "a key does not bring the result back"
xdotool key r
shot_until "$w" "$artifacts/9-again.png" 10 card "$artifacts/9-again.png" || fail "R shows no card the second time"
shot_until "$w" "$artifacts/10-ended.png" 90 stopped "$artifacts/10-ended.png" || fail "played to its end, no same result"
cmp -s "$artifacts/options-before.ini" "$artifacts/run/options.ini" || fail "playing again wrote the options"
cmp -s "$artifacts/kept-before.replay" "$kept" || fail "playing again rewrote the kept match"
echo "window.kept_match: ok ($live_end)"
