#!/usr/bin/env bash
# An options file in a folder whose path is 4,000 characters long, read-only: OK brings the error
# box, which names the path. The box fits on the screen (its lines broken, the middle of a very long
# message left out) and its OK, where it stands, closes it.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
run=$(mktemp -d /tmp/rondelo-long-XXXXXX)
chmod 755 "$run"
trap 'stop_game; rm -rf "$run"' EXIT
folder=$run
while [ ${#folder} -lt 3980 ]; do folder=$folder/$(printf 'dossier%.0s' $(seq 1 25)); done
mkdir -p "$folder"
printf '[OPTIONS]\r\nIA=0.5\r\n\r\n' > "$folder/options.ini"
as_unprivileged "$run"
chmod 444 "$folder/options.ini"
cp "$game" "$folder/rondelo"
( cd "$folder" && exec $as ./rondelo ) > "$artifacts/stdout.txt" 2> "$artifacts/stderr.txt" &
GAME_PID=$!
boxes() { windows_named Rondelo | awk '$2 != 345 || $3 != 540'; }
has_box() { [ -n "$(boxes)" ]; }
no_box() { [ -z "$(boxes)" ]; }
game_window() { windows_named Rondelo | awk '$2 == 345 && $3 == 540 {print $1; exit}'; }
game_shown() { [ -n "$(game_window)" ]; }
poll 30 game_shown || fail "the game window did not open"
w=$(game_window)
click "$w" 290 25
shot_until "$w" "$artifacts/panel.png" 10 panel_open "$artifacts/panel.png" || fail "the panel did not open"
click "$w" 172 394
poll 20 has_box || fail "no error box after OK"
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
read -r id bw bh < <(boxes | head -n 1)
import -window "$id" "$artifacts/error-box.png" || true
[ "$bw" -le "$screen_w" ] && [ "$bh" -le "$screen_h" ] ||
  fail "the box is $bw x $bh, larger than the $screen_w x $screen_h screen"
# Its one button, OK, stands centred along the bottom edge.
xdotool mousemove --window "$id" $((bw / 2)) $((bh - 27)) click 1
poll 20 no_box || fail "the box's OK did not close it"
kill -0 "$GAME_PID" || fail "the game ended with the box"
echo "window.error_box_size: ok (a box of $bw x $bh)"
