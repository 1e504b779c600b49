#!/usr/bin/env bash
# The window as it opens under openbox stays on small screens: at 1.5 on 1366 x 768, at 2 on
# 1920 x 1080 and on an 800 x 500 screen it is as tall as the work area allows with its frame, its
# width the least one; where the design's size fits it opens at it; where even the least size does
# not fit, it opens at the least size with its title bar on the screen. Then it draws its home screen
# at the size it opened at.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"

# drawn FILE W H PERCENT: a window of W x H at PERCENT / 100 of the layout's pixels shows the header
# bar across its top and the footer's text at its bottom right.
drawn() {
  local f=$1 w=$2 h=$3 p=$4
  bar_at "$f" $((w / 2)) $((25 * p / 100)) && light_in "$f" $((w - 100 * p / 100)) $((h - 13 * p / 100)) $((90 * p / 100)) $((10 * p / 100))
}

# One screen, in a shell of its own that stops its server and manager: GEOMETRY DPI W H (the client
# size wanted) and whether the frame must lie inside the screen.
opens_at() {
  local geometry=$1 dpi=$2 want_w=$3 want_h=$4 inside=$5 name="$1-$2"
  (
    own_display window.opening_size "$geometry"
    start_window_manager window.opening_size
    [ "$dpi" = 96 ] || echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    trap 'stop_game; stop_started' EXIT
    start_game "$game" "$artifacts/$name"
    w=$GAME_WINDOW
    poll 10 has_size "$w" "$want_w" "$want_h" || fail "$name: the window is $(client_size "$w"), not $want_w x $want_h"
    read -r left right top bottom < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r x y < <(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    local sw=${geometry%x*} sh=${geometry#*x}
    [ $((y - top)) -ge 0 ] || fail "$name: the title bar is off the screen (client at $x $y)"
    if [ "$inside" = yes ]; then
      [ $((x - left)) -ge 0 ] && [ $((x + want_w + right)) -le "$sw" ] && [ $((y + want_h + bottom)) -le "$sh" ] ||
        fail "$name: the frame leaves the screen (client at $x $y, frame $left $right $top $bottom)"
    fi
    shot_until "$w" "$artifacts/$name.png" 10 drawn "$artifacts/$name.png" "$want_w" "$want_h" $((dpi * 100 / 96)) ||
      fail "$name: not laid out at $want_w x $want_h"
    import -window root "$artifacts/$name-screen.png"
  )
}

# openbox's frame here: 1 pixel on the sides, 20 on top (the title bar), 5 below.
opens_at 1366x768 144 518 743 yes
opens_at 1920x1080 192 690 1055 yes
opens_at 800x500 96 345 475 yes
opens_at 800x600 96 345 540 yes
opens_at 800x600 192 690 800 no
echo "window.opening_size: ok"
