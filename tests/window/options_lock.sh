#!/usr/bin/env bash
# Another program holds options.ini's lock all along (`flock options.ini sleep`): the window still
# opens, M's save says it could not take the lock, and neither Ctrl+Q, a SIGTERM nor a SIGINT waits
# for the lock to end the game, even with a save waiting for it. The file keeps what it held.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
run=$(mktemp -d /tmp/rondelo-lock-XXXXXX)
HOLDER=""
trap 'stop_game; [ -z "$HOLDER" ] || kill "$HOLDER" 2>/dev/null || true; rm -rf "$run"' EXIT
printf '[OPTIONS]\r\nIA=0.5\r\n\r\n' > "$run/options.ini"
before=$(cat "$run/options.ini")
cp "$game" "$run/rondelo"
# Held far longer than any poll below: a game that waited for it would fail them all. The holder is
# the one process, so that killing it frees the lock and leaves nothing behind.
( exec 9<"$run/options.ini"; flock 9; exec sleep 600 ) >/dev/null 2>&1 &
HOLDER=$!
poll 10 bash -c "! flock -n '$run/options.ini' true" || fail "the lock was not taken"

box_count() { windows_named Rondelo | awk '$2 != 345 || $3 != 540' | wc -l; }
boxes_at_least() { [ "$(box_count)" -ge "$1" ]; }
no_box() { [ "$(box_count)" -eq 0 ]; }
game_window() { windows_named Rondelo | awk '$2 == 345 && $3 == 540 {print $1; exit}'; }
game_shown() { [ -n "$(game_window)" ]; }
gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }
dismiss_boxes() {
  windows_named Rondelo | awk '$2 != 345 || $3 != 540' | while read -r id bw bh; do
    import -window "$id" "$artifacts/error-box-$1.png" || true
    xdotool mousemove --window "$id" $((bw / 2)) $((bh - 27)) click 1 || true
  done
}
start() {
  ( cd "$run" && exec ./rondelo ) > "$artifacts/stdout-$1.txt" 2> "$artifacts/stderr-$1.txt" &
  GAME_PID=$!
  poll 30 game_shown || fail "$1: the game window did not open while another program held the lock"
  no_box || { dismiss_boxes "$1-start"; fail "$1: an error box at start"; }
}

# M's save waits a bounded time for the lock, then says so; the game goes on.
start first
w=$(game_window)
xdotool key --window "$w" m
poll 30 boxes_at_least 1 || fail "no error box for a save that could not take the lock"
dismiss_boxes m
poll 20 no_box || fail "the error box did not close"
[ "$(cat "$run/options.ini")" = "$before" ] || fail "the file changed under another program's lock"

# Ctrl+Q with a save waiting for the lock: the game ends all the same.
w=$(game_window)
xdotool key --window "$w" m
# The presses only: the game ends on Q's, and releases sent to a window gone would fail xdotool.
# xdotool may press them on the server itself (the window has the focus): they are let go once the
# game is gone, or the server would repeat Q, held, into the next game.
xdotool keydown --window "$w" ctrl+q
poll 20 gone || fail "Ctrl+Q did not end the game while another program held the lock"
xdotool keyup ctrl+q
GAME_PID=""

# A SIGTERM, then a SIGINT (Ctrl+C in the terminal it was started from), with a save waiting for the
# lock: the game ends all the same.
for signal in TERM INT; do
  start "sig$signal"
  w=$(game_window)
  xdotool key --window "$w" m
  kill -"$signal" "$GAME_PID"
  poll 20 gone || fail "a SIG$signal did not end the game while another program held the lock"
  GAME_PID=""
done
kill -0 "$HOLDER" 2>/dev/null || fail "the lock's holder ended first: the test proves nothing"
[ "$(cat "$run/options.ini")" = "$before" ] || fail "the file changed under another program's lock"
echo "window.options_lock: ok"
