#!/usr/bin/env bash
# The game on a Wayland desktop, natively: under a headless sway at scale 1 and at scale 2 the
# window carries the desktop entry's app id, is drawn at the output's pixels (the header, the gear,
# the table and the footer at their scaled places, the text crisp), takes keys and a click, and a
# drag of the paddle that leaves the window keeps the paddle following (the compositor's grab).
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/sway.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
[ -x "${RONDELO_TEST_POINTER:-}" ] || fail "RONDELO_TEST_POINTER does not name the virtual pointer"
rm -rf "$artifacts"; mkdir -p "$artifacts"

# Where the paddle is at scale S, in the window's device pixels. The compositor draws the pointer
# into the picture: dragged to x 255, the paddle is looked at left of it.
paddle_home_at() { aquamarine_at "$1" $((172 * $2)) $((419 * $2)) && ! aquamarine_at "$1" $((240 * $2)) $((419 * $2)); }
paddle_right_at() { aquamarine_at "$1" $((232 * $2)) $((419 * $2)) && ! aquamarine_at "$1" $((172 * $2)) $((419 * $2)); }

run_at_scale() {
  local s=$1 a=$artifacts/scale-$1
  start_sway window.wayland "$s" "$a"
  # The pointer is there before the game: a client learns of a new one only some time after it came.
  start_pointer
  wl_start_game "$game" "$a/run"
  [ "$WIN_W $WIN_H" = "345 540" ] || fail "scale $s: the window is $WIN_W x $WIN_H logical pixels, not 345 x 540"
  grep -q 'X11\|x11' "$a/run/stderr.txt" && fail "scale $s: X11 spoken of: $(cat "$a/run/stderr.txt")"

  wl_shot_until "$a/home.png" 10 home_at "$a/home.png" "$s" || fail "scale $s: the home screen is not laid out (see $a/home.png)"
  [ "$(identify -format '%w %h' "$a/home.png")" = "$((345 * s)) $((540 * s))" ] || fail "scale $s: the window's picture is not $s times its size"
  if [ "$s" = 2 ]; then
    crisp_in "$a/home.png" 490 1054 180 20 || fail "the footer's text is not drawn at the screen's pixels (see $a/home.png)"
  fi

  # A key: M turns the sound off, which is saved. wtype brings a keyboard of its own, which the
  # game must be told of (and focused by) before a key of it counts: the key waits a second for that.
  wtype -s 1000 m
  poll 10 grep -q 'Son=0' "$a/run/options.ini" || fail "scale $s: the M key did not reach the game"

  # A click on the play image starts a match.
  pointer_at 35 25
  pointer down
  pointer up
  wl_shot_until "$a/match.png" 10 match_at "$a/match.png" "$s" || fail "scale $s: a click on play started no match (see $a/match.png)"

  # A drag of the paddle: to the right, then out of the window at the bottom; released outside.
  wl_shot_until "$a/drag-0.png" 10 paddle_home_at "$a/drag-0.png" "$s" || fail "scale $s: the paddle is not at home"
  pointer_at 172 419
  pointer down
  for x in 190 210 230 250 255; do pointer_at "$x" 419; done
  wl_shot_until "$a/drag-1-right.png" 10 paddle_right_at "$a/drag-1-right.png" "$s" ||
    fail "scale $s: the paddle did not follow the pointer (see $a/drag-1-right.png)"
  for y in 440 500 560 600; do pointer_at 255 "$y"; done
  pointer_at 172 600
  pointer_at 255 620
  wl_shot_until "$a/drag-2-outside.png" 10 paddle_right_at "$a/drag-2-outside.png" "$s" ||
    fail "scale $s: below the window the paddle did not follow (see $a/drag-2-outside.png)"
  pointer up
  wl_shot_until "$a/drag-3-released.png" 10 paddle_home_at "$a/drag-3-released.png" "$s" ||
    fail "scale $s: released outside the window, the paddle did not glide home"

  # Full screen (F11) fills the output, laid out for its logical size and drawn on all its pixels;
  # Escape brings the window back at its size.
  wtype -s 1000 -k F11
  poll 10 fullscreen_is 1 || fail "scale $s: F11 did not put the window in full screen"
  read -r WIN_X WIN_Y WIN_W WIN_H < <(window_rect)
  [ "$WIN_W $WIN_H" = "$LAYOUT_W $LAYOUT_H" ] || fail "scale $s: in full screen the window is $WIN_W x $WIN_H"
  full() { bar_at "$1" $((WIN_W * s / 2)) $((25 * s)) && light_in "$1" $(((WIN_W - 57) * s)) $((13 * s)) $((24 * s)) $((24 * s)); }
  wl_shot_until "$a/full-screen.png" 10 full "$a/full-screen.png" || fail "scale $s: the full screen is not laid out (see $a/full-screen.png)"
  [ "$(identify -format '%w %h' "$a/full-screen.png")" = "$((LAYOUT_W * s)) $((LAYOUT_H * s))" ] || fail "scale $s: full screen is not the output's pixels"
  wtype -s 1000 -k Escape
  poll 10 fullscreen_is 0 || fail "scale $s: Escape did not leave full screen"
  poll 10 window_is 345 540 || fail "scale $s: out of full screen the window is not 345 x 540 again"

  kill -0 "$GAME_PID" 2>/dev/null || fail "scale $s: the game died: $(tail -n 3 "$a/run/stderr.txt")"
  stop_game
  stop_started
  started_pids=()
  rm -rf "$SWAY_RUNTIME"
}

trap 'stop_game; stop_started; rm -rf "${SWAY_RUNTIME:-/nonexistent}"' EXIT
for scale in 1 2; do run_at_scale "$scale"; done
echo "window.wayland: ok"
