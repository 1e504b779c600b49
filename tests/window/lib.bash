# Shared by the real-window tests: a private copy of the game, bounded polls, screenshots.
# Sourced, not run. Every wait polls a condition with a deadline; none relies on a bare sleep.

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" # GL drivers keep allocations until exit
# The software renderer's drawing threads pinned, as a player may pin them: a window that grows
# would otherwise be made again with more (renderer_threads.sh), and a test holds its window's id.
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"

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

# as_unprivileged FOLDER: root writes through permission bits, so as root the game is to run as the
# unprivileged "nobody", who is given FOLDER; sets $as to the command prefix that does it ("" when not
# root).
as_unprivileged() {
  as=""
  [ "$(id -u)" -eq 0 ] || return 0
  chown -R 65534:65534 "$1"
  as="setpriv --reuid=65534 --regid=65534 --clear-groups"
  $as xdpyinfo >/dev/null 2>&1 || fail "user nobody cannot reach display $DISPLAY (start Xvfb with -ac)"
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

# stop_game: asks the game to end (SIGTERM), and forces it after 5 s.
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

# windows_named NAME: "ID WIDTH HEIGHT" of every mapped window with that title (error boxes
# included, which xdotool's name search misses), whether a window manager framed it or not.
windows_named() {
  xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .* \([0-9]*\)x\([0-9]*\)+.*/\1 \2 \3/p" |
    while read -r id w h; do
      if xwininfo -id "$id" | grep -q 'IsViewable'; then echo "$id $w $h"; fi
    done
}

# --- The layout at any size -------------------------------------------------------------------------

# has_size WINDOW W H: the client area is W x H now; has_width WINDOW W: it is W wide.
has_size() { [ "$(client_size "$1")" = "$2 $3" ]; }
has_width() { [ "$(client_size "$1" | cut -d' ' -f1)" = "$2" ]; }
# maximised WINDOW: the window manager holds it maximised both ways.
maximised() { xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_VERT && xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }

# resize_to WINDOW W H: asks for a client area of W x H and waits until the window has it.
resize_to() {
  xdotool windowsize "$1" "$2" "$3"
  poll 10 has_size "$1" "$2" "$3"
}

bar_at() { colour_near "$1" "$2" "$3" 113 66 41 25; }                # the header bar's middle band
slab_at() { local rgb; rgb=$(pixel "$1" "$2" "$3"); set -- $rgb; [ "$1" -gt $(($2 + 50)) ] && [ "$1" -gt $(($3 + 70)) ]; }
backdrop_at() { local rgb; rgb=$(pixel "$1" "$2" "$3"); set -- $rgb; [ "$1" -lt 60 ] && [ "$3" -ge $(($1 + 10)) ]; }

# light_in FILE X Y W H: some pixel of that rectangle is light (text or an icon).
light_in() {
  [ "$(convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:maxima>0.5]' info:)" = 1 ]
}

# laid_out FILE W H: a match as the layout places it at W x H: the header bar across the top with
# its gear at the right end, the footer's text at the bottom right, and the table at rest, seen by
# a camera whose vertical field of view is fixed (pixels scale with the height, centred across) or,
# in a window narrower than 345 x 540, whose horizontal field is (pixels scale with the width,
# centred both ways).
laid_out() {
  local f=$1 w=$2 h=$3 cx=$(($2 / 2))
  bar_at "$f" "$cx" 25 && backdrop_at "$f" 4 25 && light_in "$f" $((w - 57)) 13 24 24 &&
    light_in "$f" $((w - 100)) $((h - 13)) 90 10 || return 1
  if [ $((w * 540)) -lt $((345 * h)) ]; then
    # design row R of 540 at h / 2 + (R - 270) * w / 345
    local m=$((h / 2))
    slab_at "$f" $((cx - 70 * w / 345)) $((m + 10 * w / 345)) &&
      slab_at "$f" $((cx + 70 * w / 345)) $((m + 10 * w / 345)) &&
      backdrop_at "$f" "$cx" $((m - 200 * w / 345)) && backdrop_at "$f" "$cx" $((m + 230 * w / 345)) &&
      aquamarine_at "$f" "$cx" $((m + 149 * w / 345))
    return
  fi
  slab_at "$f" $((cx - 70 * h / 540)) $((280 * h / 540)) && slab_at "$f" $((cx + 70 * h / 540)) $((280 * h / 540)) &&
    backdrop_at "$f" "$cx" $((h > 600 ? 70 * h / 540 : 70)) && backdrop_at "$f" "$cx" $((500 * h / 540)) &&
    aquamarine_at "$f" "$cx" $((419 * h / 540))
}

# crisp_in FILE X Y W H: the rectangle has detail at the pixel's own size (text rasterised at the
# screen's pixels), which a picture drawn at half the size and enlarged has not: it differs from itself
# averaged over 2 x 2 blocks.
crisp_in() {
  [ "$(convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray \( +clone -filter box -resize 50% -sample 200% \) \
    -compose difference -composite -format '%[fx:maxima>0.35]' info:)" = 1 ]
}

# home_at FILE S, match_at FILE S: the design-size window drawn at scale S (1 or 2): on the home
# screen the header bar with its play and gear images and the footer's text; in a match also the
# table at rest with the player's paddle on it and the score in the header.
home_at() {
  local f=$1 s=$2
  bar_at "$f" $((172 * s)) $((25 * s)) && backdrop_at "$f" $((4 * s)) $((25 * s)) &&
    light_in "$f" $((23 * s)) $((13 * s)) $((24 * s)) $((24 * s)) && light_in "$f" $((288 * s)) $((13 * s)) $((24 * s)) $((24 * s)) &&
    light_in "$f" $((245 * s)) $((527 * s)) $((90 * s)) $((10 * s))
}
match_at() {
  local f=$1 s=$2
  home_at "$f" "$s" && slab_at "$f" $((102 * s)) $((280 * s)) && slab_at "$f" $((242 * s)) $((280 * s)) &&
    backdrop_at "$f" $((172 * s)) $((500 * s)) && aquamarine_at "$f" $((172 * s)) $((419 * s)) &&
    aquamarine_in "$f" $((135 * s)) $((20 * s)) $((27 * s)) $((10 * s))
}
# aquamarine_in FILE X Y W H: some pixel of the rectangle is of the player's colour.
aquamarine_in() {
  [ "$(convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'g>r+0.16 && b>r+0.12 ? 1 : 0' -format '%[fx:maxima>0.5]' info:)" = 1 ]
}

# half N: N / 2 rounded, halves to the even neighbour (as the game rounds).
half() { printf '%.0f' "$(awk "BEGIN { print $1 / 2 }")"; }

# panel_centred FILE OW OH: the options panel where centring it on an outer window of OW x OH puts
# it (client = outer less the frame): its title "Options" 25 pixels below its top, its tick (OK)
# image 284 below, both across its middle.
panel_centred() {
  local x top
  x=$(half "$2")
  top=$(($(half "$3") - 160))
  light_in "$1" $((x - 30)) $((top + 18)) 60 14 && light_in "$1" $((x - 2)) $((top + 270)) 5 28 &&
    ! light_in "$1" $((x - 30)) $((top - 30)) 60 14
}

# start_match WINDOW: the play image clicked, and the first serve seen in the score.
start_match() {
  click "$1" 35 25
}

# --- Drags at the window's edge (a 345 x 540 window, a match under way) ------------------------------

paddle_home() { aquamarine_at "$1" 172 419 && ! aquamarine_at "$1" 110 419 && ! aquamarine_at "$1" 240 419; }
paddle_right() { aquamarine_at "$1" 255 417 && ! aquamarine_at "$1" 172 419; }
paddle_left() { aquamarine_at "$1" 105 419 && ! aquamarine_at "$1" 240 419; }

# stays FILE SECONDS TEST...: TEST holds on every screenshot taken for SECONDS (a thing that must
# not happen, watched for a while).
stays() {
  local f=$1 limit=$2; shift 2
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    shot "$GAME_WINDOW" "$f"
    "$@" "$f" || return 1
  done
}

# drag_past_edge PREFIX: a drag of the paddle that leaves the window through the bottom, moves
# sideways outside, comes back, leaves again and is released outside. The paddle follows (clamped to
# its zone) wherever the pointer is, glides home at the release, then no longer follows the pointer.
drag_past_edge() {
  local p=$1 w=$GAME_WINDOW
  shot_until "$w" "$p-0-home.png" 10 paddle_home "$p-0-home.png" || fail "the paddle is not at home"
  xdotool mousemove --window "$w" 172 419 mousedown 1
  for y in 460 520 580 640; do xdotool mousemove --window "$w" 172 "$y"; done
  for x in 220 280 340 400 460; do xdotool mousemove --window "$w" "$x" 640; done
  shot_until "$w" "$p-1-outside-right.png" 10 paddle_right "$p-1-outside-right.png" ||
    fail "moves below and right of the window did not move the paddle"
  for x in 400 300 200 172; do xdotool mousemove --window "$w" "$x" 500; done
  xdotool mousemove --window "$w" 172 419
  shot_until "$w" "$p-2-back-inside.png" 10 paddle_home "$p-2-back-inside.png" ||
    fail "the paddle did not come back with the pointer"
  for y in 480 560 640; do xdotool mousemove --window "$w" 150 "$y"; done
  for x in 130 110 105; do xdotool mousemove --window "$w" "$x" 700; done
  shot_until "$w" "$p-3-outside-left.png" 10 paddle_left "$p-3-outside-left.png" ||
    fail "the paddle did not follow the pointer out again"
  xdotool mouseup 1
  shot_until "$w" "$p-4-released.png" 10 paddle_home "$p-4-released.png" ||
    fail "released outside the window, the paddle did not glide home"
  for x in 250 300 250 120; do xdotool mousemove --window "$w" "$x" 419; done
  stays "$p-5-not-following.png" 1 paddle_home || fail "after the release the paddle still follows the pointer"
}
