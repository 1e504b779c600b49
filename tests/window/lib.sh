# Shared by the real-window tests: a private copy of the game, bounded polls, screenshots.
# Sourced, not run. Every wait polls a condition with a deadline; none relies on a bare sleep.

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" # GL drivers keep allocations until exit

fail() { echo "FAIL: $*" >&2; exit 1; }

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds or the time is up.
poll() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# start_game BINARY FOLDER: copies the game into FOLDER (where its options.ini lives) and starts it.
start_game() {
  mkdir -p "$2"
  cp "$1" "$2/rondelo"
  ( cd "$2" && exec ./rondelo ) > "$2/stdout.txt" 2> "$2/stderr.txt" &
  GAME_PID=$!
  poll 30 xdotool search --onlyvisible --name '^Rondelo$' || fail "no window named Rondelo"
  GAME_WINDOW=$(xdotool search --onlyvisible --name '^Rondelo$' | head -n 1)
}

stop_game() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "${GAME_PID:-}" ] && wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

# client_size WINDOW: prints "W H" of the window's client area.
client_size() {
  xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

# shot WINDOW FILE: the window's client area as a PNG.
shot() { import -window "$1" "$2"; }

# pixel FILE X Y: prints the pixel's "R G B" in 0..255.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
