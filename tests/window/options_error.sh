#!/usr/bin/env bash
# A read-only options.ini: OK shows the error box, which is found by its window; the game goes on
# and the file keeps what it held. A SIGTERM or a SIGINT while the box is up ends the game, the box
# with it.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
trap stop_game EXIT
run=$(mktemp -d /tmp/rondelo-ro-XXXXXX)
chmod 755 "$run"
trap 'stop_game; rm -rf "$run"' EXIT
printf '[OPTIONS]\r\nIA=0.5\r\n\r\n' > "$run/options.ini"
before=$(cat "$run/options.ini")

as_unprivileged "$run"
chmod 444 "$run/options.ini"
cp "$game" "$run/rondelo"
( cd "$run" && exec $as ./rondelo ) > "$artifacts/stdout.txt" 2> "$artifacts/stderr.txt" &
GAME_PID=$!
# The start has nothing to write (the file already holds what it would write): no box, only the
# window. OK then writes other values and brings the error box.
box_count() { windows_named Rondelo | awk '$2 != 345 || $3 != 540' | wc -l; }
boxes_at_least() { [ "$(box_count)" -ge "$1" ]; }
no_box() { [ "$(box_count)" -eq 0 ]; }
game_window() { windows_named Rondelo | awk '$2 == 345 && $3 == 540 {print $1; exit}'; }
game_shown() { [ -n "$(game_window)" ]; }
dismiss_boxes() {
  windows_named Rondelo | awk '$2 != 345 || $3 != 540' | while read -r id bw bh; do
    import -window "$id" "$artifacts/error-box-$1.png" || true
    # Its one button, OK, stands centred along the bottom edge.
    xdotool mousemove --window "$id" $((bw / 2)) $((bh - 27)) click 1 || true
  done
}
poll 30 game_shown || fail "the game window did not open"
no_box || { dismiss_boxes start; fail "an error box at start for a file that needs no rewrite"; }
w=$(game_window)
click "$w" 290 25
shot_until "$w" "$artifacts/panel.png" 10 panel_open "$artifacts/panel.png" || fail "the panel did not open"
click "$w" 172 394
poll 20 boxes_at_least 1 || fail "no error box after OK"
dismiss_boxes ok
poll 20 no_box || fail "the error box did not close"
[ "$(cat "$run/options.ini")" = "$before" ] || fail "the read-only file changed"
# The game goes on: the table keeps turning.
shot "$w" "$artifacts/a.png"
turning() { differ "$artifacts/a.png" "$1"; }
shot_until "$w" "$artifacts/b.png" 10 turning "$artifacts/b.png" || fail "the game froze after the error"
# The box again, and a SIGTERM (a session logging out): the game ends (bounded, not timed: before,
# it never did), its box with it. The gear is clicked once the panel, sliding up for half a second
# from OK, has left the header: until then a click there lands on the panel, as it should.
header_clear() { bar_at "$1" 172 25 && light_in "$1" 288 13 24 24; }
shot_until "$w" "$artifacts/header-clear.png" 10 header_clear "$artifacts/header-clear.png" ||
  fail "the panel did not leave the header"
click "$w" 290 25
shot_until "$w" "$artifacts/panel-again.png" 10 panel_open "$artifacts/panel-again.png" || fail "the panel did not open again"
click "$w" 172 394
poll 20 boxes_at_least 1 || fail "no error box after the second OK"
sent=$(($(date +%s%N) / 1000000))
kill -TERM "$GAME_PID"
poll 5 bash -c "! kill -0 $GAME_PID" || fail "a SIGTERM did not end the game with its error box up"
took=$(($(date +%s%N) / 1000000 - sent))
GAME_PID=""
poll 5 no_box || fail "the error box stayed after the game ended"

# A SIGINT (Ctrl+C in the terminal the game was started from) ends it with its box up, as well.
( cd "$run" && exec $as ./rondelo ) > "$artifacts/stdout-int.txt" 2> "$artifacts/stderr-int.txt" &
GAME_PID=$!
poll 30 game_shown || fail "the game window did not open again"
w=$(game_window)
click "$w" 290 25
shot_until "$w" "$artifacts/panel-int.png" 10 panel_open "$artifacts/panel-int.png" || fail "the panel did not open"
click "$w" 172 394
poll 20 boxes_at_least 1 || fail "no error box after OK"
kill -INT "$GAME_PID"
poll 5 bash -c "! kill -0 $GAME_PID" || fail "a SIGINT did not end the game with its error box up"
GAME_PID=""
poll 5 no_box || fail "the error box stayed after the game ended"
echo "window.options_error: ok (ended $took ms after the SIGTERM)"
