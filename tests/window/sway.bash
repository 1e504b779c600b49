# Sourced by the Wayland tests: a headless sway of their own, the game in it, its screenshots and a
# virtual pointer. Needs lib.bash first. Every wait polls a condition with a deadline.

SWAY_USER=rondelo-sway
APP_ID=org.example.Rondelo

# start_sway NAME SCALE FOLDER: a headless compositor with one 1280 x 1100 output at SCALE, run as
# a user of its own when we are root (sway refuses root), its runtime folder in FOLDER. Exports what
# clients need to find it; the X display is forgotten, so nothing falls back to X11.
start_sway() {
  local who=$1 scale=$2 dir=$3 run=()
  mkdir -p "$dir"
  # Short and private: the compositor's sockets live here (a socket's path has at most 107 bytes).
  SWAY_RUNTIME=$(mktemp -d /tmp/rondelo-sway.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    id "$SWAY_USER" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$SWAY_USER" ||
      { echo "$who: cannot make the user $SWAY_USER" >&2; exit 1; }
    chown "$SWAY_USER" "$SWAY_RUNTIME"
    # setpriv runs sway in its own process, which stop_started can then end.
    run=(setpriv --reuid="$SWAY_USER" --regid="$SWAY_USER" --clear-groups)
  fi
  chmod 700 "$SWAY_RUNTIME"
  # The configuration beside the sockets: the test's own folder may lie where that user cannot read.
  local conf="$SWAY_RUNTIME/sway.conf"
  cat > "$conf" <<CONF
xwayland disable
output HEADLESS-1 mode 1280x1100 scale $scale
default_border none
default_floating_border none
for_window [app_id="$APP_ID"] floating enable
CONF
  chmod 644 "$conf"
  cp "$conf" "$dir/sway.conf"
  "${run[@]}" env -i PATH="$PATH" HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$conf" > "$dir/sway.log" 2>&1 &
  started_pids+=("$!")
  trap stop_started EXIT
  unset DISPLAY WAYLAND_DISPLAY
  export XDG_RUNTIME_DIR="$SWAY_RUNTIME"
  local end=$((SECONDS + 30)) socket
  until SWAYSOCK=$(ls "$SWAY_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n 1) && [ -n "$SWAYSOCK" ] &&
    swaymsg -s "$SWAYSOCK" -t get_outputs >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || { echo "$who: sway did not start: $(tail -n 5 "$dir/sway.log")" >&2; exit 1; }
    sleep 0.1
  done
  # The display's socket, whichever number the compositor took.
  socket=$(find "$SWAY_RUNTIME" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
  [ -n "$socket" ] || { echo "$who: sway offers no Wayland socket" >&2; exit 1; }
  export SWAYSOCK WAYLAND_DISPLAY=${socket##*/}
  # The layout's logical size, which the virtual pointer's coordinates are counted in.
  read -r LAYOUT_W LAYOUT_H < <(swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width) \(.height)"')
}

# window_rect: "X Y W H" of the game's window in the layout's logical pixels, nothing while it has none.
window_rect() {
  swaymsg -t get_tree |
    jq -r --arg id "$APP_ID" '.. | objects | select(.app_id? == $id and .visible == true) |
      "\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"' | head -n 1
}
has_window() { [ -n "$(window_rect)" ]; }
# window_is W H: the window is W x H logical pixels; fullscreen_is 0|1: whether it fills the output.
window_is() { [ "$(window_rect | cut -d' ' -f3-)" = "$1 $2" ]; }
fullscreen_is() {
  [ "$(swaymsg -t get_tree | jq -r --arg id "$APP_ID" '.. | objects | select(.app_id? == $id) | .fullscreen_mode' |
    head -n 1)" = "$1" ]
}

# wl_start_game BINARY FOLDER: the game copied into FOLDER and started under the compositor, SDL
# choosing its driver as it would on a desktop; waits for its window, whose place is WIN_X, WIN_Y.
wl_start_game() {
  mkdir -p "$2"
  cp "$1" "$2/rondelo"
  ( cd "$2" && exec env -u SDL_VIDEODRIVER ./rondelo ) > "$2/stdout.txt" 2> "$2/stderr.txt" &
  GAME_PID=$!
  poll 30 has_window || fail "no window with the app id $APP_ID: $(tail -n 3 "$2/stderr.txt")"
  read -r WIN_X WIN_Y WIN_W WIN_H < <(window_rect)
}

# wl_shot FILE: the window's area as the output shows it, in device pixels.
wl_shot() { grim -g "$WIN_X,$WIN_Y ${WIN_W}x$WIN_H" "$1"; }

# wl_shot_until FILE SECONDS TEST...: screenshots into FILE until TEST FILE... succeeds.
wl_shot_until() {
  local f=$1 limit=$2; shift 2
  local end=$((SECONDS + limit))
  while :; do
    wl_shot "$f"
    "$@" && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# start_pointer: the virtual pointer, fed by `pointer COMMAND`, which returns once the compositor
# has taken the command.
start_pointer() {
  coproc POINTER { exec "$RONDELO_TEST_POINTER" "$LAYOUT_W" "$LAYOUT_H" 2>&1; }
  started_pids+=("$POINTER_PID")
}
pointer() {
  local answer
  echo "$*" >&"${POINTER[1]}"
  read -r -t 10 answer <&"${POINTER[0]}" && [ "$answer" = ok ] || fail "the virtual pointer did not take '$*': $answer"
}
# pointer_at X Y: the pointer moved to the window's logical pixel (X, Y).
pointer_at() { pointer move $((WIN_X + $1)) $((WIN_Y + $2)); }
