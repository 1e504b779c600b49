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

# stop_game: asks the game to end, and forces it after 5 s (a modal error box ignores the request).
stop_game() {
  [ -n "${GAME_PID:-}" ] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  poll 5 bash -c "! kill -0 $GAME_PID" || kill -9 "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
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

# click WINDOW X Y: a left click at client pixel (X, Y).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# colour_near FILE X Y R G B TOLERANCE: the pixel is within TOLERANCE of (R, G, B) on every channel.
colour_near() {
  local rgb; rgb=$(pixel "$1" "$2" "$3")
  set -- $rgb "$4" "$5" "$6" "$7"
  [ $(( ($1 - $4) * ($1 - $4) <= $7 * $7 && ($2 - $5) * ($2 - $5) <= $7 * $7 && ($3 - $6) * ($3 - $6) <= $7 * $7 )) -eq 1 ]
}

# shot_until WINDOW FILE SECONDS TEST...: screenshots into FILE until TEST FILE... succeeds.
shot_until() {
  local w=$1 f=$2 limit=$3; shift 3
  local end=$((SECONDS + limit))
  while :; do
    shot "$w" "$f"
    "$@" && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# aquamarine_at FILE X Y: the player's paddle (or score) colour family at a pixel: green and blue
# well above red.
aquamarine_at() {
  local rgb; rgb=$(pixel "$1" "$2" "$3")
  set -- $rgb
  [ "$2" -gt $(($1 + 40)) ] && [ "$3" -gt $(($1 + 30)) ]
}

# differ A B: the two images are not the same picture.
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }

# light_at FILE X Y: a light grey pixel (the icons' colour).
light_at() { local rgb; rgb=$(pixel "$1" "$2" "$3"); set -- $rgb; [ "$1" -gt 190 ] && [ "$2" -gt 190 ] && [ "$3" -gt 190 ]; }

# panel_open FILE: the options panel stands centred: its tick (OK) image around (172, 397).
panel_open() { local y; for y in $(seq 385 410); do light_at "$1" 172 "$y" && return 0; done; return 1; }

# windows_named NAME: "ID WIDTH HEIGHT" of every mapped top-level window with that title (error
# boxes included, which xdotool's name search misses).
windows_named() {
  xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .* \([0-9]*\)x\([0-9]*\)+.*/\1 \2 \3/p" |
    while read -r id w h; do
      if xwininfo -id "$id" | grep -q 'IsViewable'; then echo "$id $w $h"; fi
    done
}
