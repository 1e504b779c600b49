#!/usr/bin/env bash
# The program from its Debian package, unpacked into a temporary root (as if installed) and started
# on a display of its own with HOME a temporary folder: its window carries the icon (the installed
# 128 px PNG, pixel for pixel) and the class the desktop entry names; the options panel's OK writes
# $HOME/.config/rondelo/options.ini (folder 0700) and nothing beside the executable. The build-tree
# program, with the same HOME, still writes beside itself. RONDELO_PACKAGE names the folder that
# tests/package/build_deb.sh filled.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
deb=$(ls "${RONDELO_PACKAGE:?}"/rondelo_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $RONDELO_PACKAGE"
own_display window.installed 1024x768
trap 'stop_game; stop_started' EXIT

root=$artifacts/root
dpkg-deb -x "$deb" "$root"
export HOME=$artifacts/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
installed=$root/usr/games/rondelo
before=$(cd "$root" && find . | sort)

# wait_window: the game's window once mapped, into GAME_WINDOW.
wait_window() {
  poll 30 xdotool search --onlyvisible --name '^Rondelo$' || fail "no window named Rondelo"
  GAME_WINDOW=$(xdotool search --onlyvisible --name '^Rondelo$' | head -n 1)
}
# save_options: the gear, the panel, OK.
save_options() {
  click "$GAME_WINDOW" 290 25
  shot_until "$GAME_WINDOW" "$artifacts/$1-panel.png" 10 panel_open "$artifacts/$1-panel.png" || fail "the panel did not open"
  click "$GAME_WINDOW" 172 394
}

(cd "$artifacts" && exec "$installed") > "$artifacts/installed-stdout.txt" 2> "$artifacts/installed-stderr.txt" &
GAME_PID=$!
wait_window
w=$GAME_WINDOW

# The class: as the desktop entry's StartupWMClass says.
xprop -id "$w" WM_CLASS > "$artifacts/xprop-wm-class.txt"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/org.example.Rondelo.desktop")
[ "$(cat "$artifacts/xprop-wm-class.txt")" = "WM_CLASS(STRING) = \"rondelo\", \"$wmclass\"" ] ||
  fail "WM_CLASS: $(cat "$artifacts/xprop-wm-class.txt"), the entry says $wmclass"
# The icon: width, height, then ARGB pixels, the same picture as the installed PNG.
xprop -id "$w" -notype -f _NET_WM_ICON 32c _NET_WM_ICON > "$artifacts/xprop-icon.txt"
xprop -id "$w" _NET_WM_ICON | sed -n 1p > "$artifacts/xprop-icon-head.txt" # reads it all: head could end xprop by SIGPIPE
perl -ne 's/^[^=]*= //; my @v = split /, /; my ($w, $h) = splice @v, 0, 2;
  print STDERR "$w $h\n"; print pack("C4", ($_ >> 16) & 255, ($_ >> 8) & 255, $_ & 255, ($_ >> 24) & 255) for @v' \
  "$artifacts/xprop-icon.txt" > "$artifacts/icon.rgba" 2> "$artifacts/icon-size.txt"
[ "$(cat "$artifacts/icon-size.txt")" = "128 128" ] || fail "_NET_WM_ICON is $(cat "$artifacts/icon-size.txt") ($(head -c 200 "$artifacts/xprop-icon.txt"))"
convert -size 128x128 -depth 8 "rgba:$artifacts/icon.rgba" "$artifacts/window-icon.png"
diff=$(compare -metric AE "$artifacts/window-icon.png" "$root/usr/share/icons/hicolor/128x128/apps/org.example.Rondelo.png" null: 2>&1 || true)
[ "$diff" = 0 ] || fail "the window's icon differs from the installed PNG in $diff pixels"

# (The sound system's client may make its own folder in .config at start-up: not ours to check.)
[ ! -e "$HOME/.config/rondelo" ] || fail "start-up made $HOME/.config/rondelo"
save_options installed
poll 10 test -s "$HOME/.config/rondelo/options.ini" || fail "OK wrote no $HOME/.config/rondelo/options.ini"
[ "$(stat -c %a "$HOME/.config/rondelo")" = 700 ] || fail "the new folder has mode $(stat -c %a "$HOME/.config/rondelo")"
grep -q $'^Multisample=Aucun\r$' "$HOME/.config/rondelo/options.ini" || fail "not the game's file: $(cat "$HOME/.config/rondelo/options.ini")"
[ "$(cd "$root" && find . | sort)" = "$before" ] || fail "the installed tree changed: $(cd "$root" && find . | sort | diff <(echo "$before") - || true)"
[ ! -e "$artifacts/options.ini" ] || fail "options.ini in the working folder"
stop_game

# The build-tree program beside the same HOME: its file stays beside it.
rm -rf "$HOME/.config"
start_game "$game" "$artifacts/build-tree"
save_options build-tree
poll 10 test -s "$artifacts/build-tree/options.ini" || fail "the build-tree program wrote no options.ini beside itself"
[ ! -e "$HOME/.config/rondelo" ] || fail "the build-tree program wrote into $HOME/.config/rondelo"
echo "window.installed: ok ($(cat "$artifacts/xprop-wm-class.txt"); $(cat "$artifacts/xprop-icon-head.txt"))"
