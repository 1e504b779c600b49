#!/usr/bin/env bash
# A driver older than OpenGL 3.3: the game cannot make its context. A player started it from a menu
# and reads no standard error, so a message box says what is missing, and the program ends with an
# error status once the box is closed (its line on standard error stays for whoever reads it).
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts/run"
own_display window.no_opengl 1024x768
trap 'stop_game; stop_started' EXIT

cp "$game" "$artifacts/run/rondelo"
( cd "$artifacts/run" && MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLSL_VERSION_OVERRIDE=130 exec ./rondelo ) \
  > "$artifacts/run/stdout.txt" 2> "$artifacts/run/stderr.txt" &
GAME_PID=$!

# The box names what is missing in its title (xdotool does not match UTF-8 window names: the tree does).
box_id() { xwininfo -root -tree | awk '/"Rondelo : OpenGL 3\.3 manquant"/ {print $1; exit}'; }
box_shown() {
  local id; id=$(box_id)
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'
}
poll 30 box_shown || fail "no box saying that OpenGL 3.3 is missing (stderr: $(cat "$artifacts/run/stderr.txt"))"
box=$(box_id)
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q DIALOG || fail "the box is not a dialog"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended with its box still shown"
grep -q 'Could not create GL context' "$artifacts/run/stderr.txt" || fail "no line on standard error"
game_window=$(xwininfo -root -tree | awk '/"Rondelo": \("rondelo"/ {print $1; exit}')
[ -z "$game_window" ] || xwininfo -id "$game_window" | grep -q IsUnMapped || fail "the game's window was shown"
shot "$box" "$artifacts/box.png"

# OK, as a player clicks it: the button sits centred at the bottom of the box.
read -r w h < <(client_size "$box")
xdotool mousemove --window "$box" $((w / 2)) $((h - 27)) click 1
poll 10 bash -c "! kill -0 $GAME_PID" || fail "the program did not end when its box was closed"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -ne 0 ] || fail "the program ended with status 0"
echo "window.no_opengl: ok (status $status)"
