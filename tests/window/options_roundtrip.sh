#!/usr/bin/env bash
# The options as a player sets them: the panel slides in, the list and a track bar respond, OK
# writes options.ini beside the executable, and the next start reads it back.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
trap stop_game EXIT
run="$artifacts/run"
start_game "$game" "$run"
w=$GAME_WINDOW
[ ! -e "$run/options.ini" ] || fail "options.ini before any OK"

click "$w" 290 25
shot_until "$w" "$artifacts/1-panel.png" 10 panel_open "$artifacts/1-panel.png" || fail "the panel did not open"

# The anti-aliasing list: open it, pick "2X".
click "$w" 206 282
list_open() { light_at "$1" 140 342 || [ "$(pixel "$1" 206 342)" != "$(pixel "$artifacts/1-panel.png" 206 342)" ]; }
shot_until "$w" "$artifacts/2-list.png" 5 list_open "$artifacts/2-list.png" || fail "the list did not open"
click "$w" 206 342
# The speed bar: a click near its right end.
click "$w" 280 232
click "$w" 172 394
poll 10 test -s "$run/options.ini" || fail "OK wrote no options.ini"
grep -q $'^Multisample=2X\r$' "$run/options.ini" || fail "the list's choice was not saved: $(cat "$run/options.ini")"
speed=$(sed -n 's/^Vitesse=\([0-9.]*\)\r$/\1/p' "$run/options.ini")
awk -v s="$speed" 'BEGIN { exit !(s > 2.5) }' || fail "the speed bar's value was not saved: $speed"
stop_game

# The next start reads the file and rewrites it in its own layout: a comment line disappears, kept
# first in options.ini.bak as the file stood.
printf '; added by hand\r\n' | cat - "$run/options.ini" > "$run/options.tmp" && mv "$run/options.tmp" "$run/options.ini"
cp "$run/options.ini" "$artifacts/with-comment.ini"
( cd "$run" && exec ./rondelo ) > "$run/stdout.txt" 2> "$run/stderr.txt" &
GAME_PID=$!
poll 10 bash -c "! grep -q 'added by hand' '$run/options.ini'" || fail "the start did not read the file back"
grep -q $'^Multisample=2X\r$' "$run/options.ini" || fail "the saved choice was lost"
cmp -s "$run/options.ini.bak" "$artifacts/with-comment.ini" || fail "the file was not kept before its comment went"
# The start says so in an error box (not the game's 345 x 540 window); its OK lets the window open.
box() { windows_named Rondelo | awk '$2 != 345 || $3 != 540 {print; exit}'; }
has_box() { [ -n "$(box)" ]; }
poll 20 has_box || fail "no error box naming the kept copy"
read -r id bw bh < <(box)
import -window "$id" "$artifacts/kept-box.png" || true
xdotool mousemove --window "$id" $((bw / 2)) $((bh - 27)) click 1
poll 30 xdotool search --onlyvisible --name '^Rondelo$' || fail "no game window after the box"
echo "window.options_roundtrip: ok"
