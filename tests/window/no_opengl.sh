#!/usr/bin/env bash
# A driver older than OpenGL 3.3: the game cannot make its context. A player started it from a menu
# and reads no standard error, so a message box says what is missing, and the program ends with an
# error status once the box is closed (its line on standard error stays for whoever reads it). A
# SIGTERM (a session logging out) ends it while the box is up, the box with it.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.no_opengl 1024x768
trap 'stop_game; stop_started' EXIT

# The box names what is missing in its title (xdotool does not match UTF-8 window names: the tree does).
box_id() { xwininfo -root -tree | awk '/"Rondelo : OpenGL 3\.3 manquant"/ {print $1; exit}'; }
box_shown() {
  local id; id=$(box_id)
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# close_box HOW: the box shown, then OK clicked as a player clicks it, or a SIGTERM sent.
close_box() {
  local how=$1 run=$artifacts/$1
  mkdir -p "$run"
  cp "$game" "$run/rondelo"
  ( cd "$run" && MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLSL_VERSION_OVERRIDE=130 exec ./rondelo ) \
    > "$run/stdout.txt" 2> "$run/stderr.txt" &
  GAME_PID=$!
  poll 30 box_shown || fail "$how: no box saying that OpenGL 3.3 is missing (stderr: $(cat "$run/stderr.txt"))"
  box=$(box_id)
  xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q DIALOG || fail "$how: the box is not a dialog"
  kill -0 "$GAME_PID" 2>/dev/null || fail "$how: the program ended with its box still shown"
  grep -q 'Could not create GL context' "$run/stderr.txt" || fail "$how: no line on standard error"
  game_window=$(xwininfo -root -tree | awk '/"Rondelo": \("rondelo"/ {print $1; exit}')
  [ -z "$game_window" ] || xwininfo -id "$game_window" | grep -q IsUnMapped || fail "$how: the game's window was shown"
  shot "$box" "$run/box.png"
  local sent; sent=$(now_ms)
  case $how in
  ok) # the button sits centred at the bottom of the box
    read -r w h < <(client_size "$box")
    xdotool mousemove --window "$box" $((w / 2)) $((h - 27)) click 1 ;;
  sigterm) kill -TERM "$GAME_PID" ;;
  esac
  # Bounded, not timed: before, a SIGTERM never ended it (a second is the aim; the time is shown).
  poll 5 bash -c "! kill -0 $GAME_PID" || fail "$how: the program did not end with its box up"
  local took=$(($(now_ms) - sent))
  status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -ne 0 ] || fail "$how: the program ended with status 0"
  poll 5 bash -c "! xwininfo -id $box >/dev/null 2>&1" || fail "$how: the box stayed after the program ended"
  echo "window.no_opengl: $how ended it in $took ms (status $status)"
}

for how in ok sigterm; do close_box "$how"; done
echo "window.no_opengl: ok"
