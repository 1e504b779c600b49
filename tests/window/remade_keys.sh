#!/usr/bin/env bash
# Keys while the window is made again for more drawing threads (renderer_threads.sh), under openbox:
# between the old window's going and the new one's focus there is no window to take them, and the
# game takes them meanwhile (a keyboard grab of its own) for the new window. M (the sound on or off, saved at once as Son=) held
# across a remake stays held once: not pressed a second time by the new window. M pressed and
# released while no window is there reaches the game, press then release: muted, and the next M
# is a press of its own. With the server's key repeat off, M held across a remake and let go the
# moment the new window has the focus, then tapped at once: that tap reaches the game (nothing but
# the game presses the held key again for SDL). No thread is left behind by any remake.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/threads.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.remade_keys 1920x1080
start_window_manager window.remade_keys
watcher=""
trap 'xdotool keyup m 2>/dev/null || true; xset r on 2>/dev/null || true; [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true
  [ -e "$artifacts/xev.pid" ] && kill "$(cat "$artifacts/xev.pid")" 2>/dev/null || true; stop_game; stop_started' EXIT

game_window() { xdotool search --onlyvisible --name '^Rondelo$'; }
focused() { local w; w=$(game_window) && [ -n "$w" ] && [ "$(xdotool getwindowfocus)" = "$w" ]; }
sound() { tr -d '\r' <"$artifacts/run/options.ini" | grep -qx "Son=$1"; } # its lines end in CR LF
# holds SECONDS TEST...: TEST stays true while watched.
holds() {
  local end=$((SECONDS + $1)); shift
  while [ $SECONDS -lt $end ]; do "$@" || return 1; sleep 0.1; done
}
[ "$small" -lt "$middle" ] && [ "$middle" -lt "$large" ] || { echo "window.remade_keys: skipped ($cpus CPUs)"; exit 0; }

unset LP_NUM_THREADS # the game's own choice, which lib.bash pins for the other tests
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game"
poll 10 has_threads "$small" || fail "$(drawing_threads) drawing threads at the design size, not $small"
poll 10 focused || fail "the game's window has not the focus"
others=$(other_threads)

# M held across a remake: muted once, and still muted once the new window has the focus.
xdotool keydown m
poll 10 sound 0 || fail "M did not mute"
resize_to "$w" 500 700 || fail "not resized: $(client_size "$w")"
poll 15 has_threads "$middle" || fail "at 500 x 700, $(drawing_threads) drawing threads, not $middle"
poll 10 focused || fail "the window made again has not the focus"
holds 1 sound 0 || fail "M held across the remake was pressed again"
xdotool keyup m
xdotool key m
poll 10 sound 1 || fail "M after the remake did not bring the sound back"
poll 10 same_others || fail "made again, $(other_threads) other threads, not $others"

# M pressed and released while the window is made again: xev watches the old window, and M goes to
# the server the moment it is unmapped (the game takes the keys from just before).
w=$(game_window)
{ stdbuf -oL xev -id "$w" -event structure -event property & echo $! >"$artifacts/xev.pid"; wait; } |
  while read -r line; do
    case $line in
    PropertyNotify*) echo ready >"$artifacts/watching" ;;
    UnmapNotify*) xdotool key m; echo sent >"$artifacts/sent"; kill "$(cat "$artifacts/xev.pid")"; break ;;
    esac
  done &
watcher=$!
watching() { xprop -id "$w" -f _RONDELO_WATCHED 8s -set _RONDELO_WATCHED 1; [ -e "$artifacts/watching" ]; }
poll 10 watching || fail "xev does not watch the window"
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
poll 15 test -e "$artifacts/sent" || fail "the window was not made again"
poll 15 has_threads "$large" || fail "maximised, $(drawing_threads) drawing threads, not $large"
poll 10 sound 0 || fail "M pressed while the window was made again was lost"
poll 10 focused || fail "the window made again has not the focus"
xdotool key m # a press of its own: the one in the gap was released
poll 10 sound 1 || fail "M after the remake did nothing: the one in the gap was never released"
poll 10 same_others || fail "made again, $(other_threads) other threads, not $others"

# M held across a remake with the server's repeat off (no repeat of it comes after the remake), in
# a game started again at the design size.
stop_game
start_game "$game" "$artifacts/run"
w=$GAME_WINDOW
poll 10 bash -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q =" || fail "openbox does not manage the game again"
poll 10 has_threads "$small" || fail "started again, $(drawing_threads) drawing threads, not $small"
poll 10 focused || fail "the game started again has not the focus"
poll 10 sound 1 || fail "the sound is not on at the second start"
others=$(other_threads)
xset r off
xdotool keydown m
poll 10 sound 0 || fail "M did not mute (repeat off)"
resize_to "$w" 500 700 || fail "not resized: $(client_size "$w")"
poll 15 has_threads "$middle" || fail "at 500 x 700, $(drawing_threads) drawing threads, not $middle (repeat off)"
poll 10 focused || fail "the window made again has not the focus (repeat off)"
xdotool keyup m
xdotool key m
poll 10 sound 1 || fail "repeat off, M tapped after a held M's release went unheard"
xdotool key m
poll 10 sound 0 || fail "repeat off, the next M went unheard"
xdotool key m
poll 10 sound 1 || fail "repeat off, the third M went unheard"
xset r on
poll 10 same_others || fail "made again, $(other_threads) other threads, not $others"
echo "window.remade_keys: ok"
