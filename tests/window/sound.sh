#!/usr/bin/env bash
# Sound in the real program. With SDL's disk driver the stream stays silent on the home screen and
# carries sound once Play is clicked; M mutes it at once and saves Son=0. With no usable device
# (SDL's dummy driver, or a driver that cannot open) the game starts and plays with no error box and
# at most one line on stderr.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/../../scripts/display.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
own_display window.sound 1024x768
trap 'stop_game; stop_started' EXIT

size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
# sound_after FILE OFFSET: some byte of the stream after OFFSET is not zero.
sound_after() { [ "$(tail -c +"$(($2 + 1))" "$1" | tr -d '\0' | wc -c)" -gt 0 ]; }
grown_by() { [ "$(size_of "$1")" -ge $(($2 + $3)) ]; }
only_the_game() { [ "$(windows_named Rondelo | wc -l)" -eq 1 ]; }
stream=$artifacts/disk/stream.raw # 16-bit mono at 48 kHz: 96000 bytes a second

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$stream
start_game "$game" "$artifacts/disk"
w=$GAME_WINDOW
poll 10 grown_by "$stream" 0 96000 || fail "the disk driver wrote no stream"
! sound_after "$stream" 0 || fail "sound on the home screen"
start_match "$w"
poll 10 sound_after "$stream" 0 || fail "no sound after Play"
xdotool key --window "$w" m
poll 10 grep -q 'Son=0' "$artifacts/disk/options.ini" || fail "M did not save Son=0"
# What was mixed before the key is out within a buffer or two; nothing after it.
muted_at=$(($(size_of "$stream") + 4096))
poll 10 grown_by "$stream" "$muted_at" 192000 || fail "the stream stopped"
! sound_after "$stream" "$muted_at" || fail "sound after M"
stop_game
[ "$(grep -vc '^$' "$artifacts/disk/stderr.txt")" -eq 0 ] || fail "stderr with the disk driver: $(cat "$artifacts/disk/stderr.txt")"

for driver in dummy nosuchdriver; do
  export SDL_AUDIODRIVER=$driver
  start_game "$game" "$artifacts/$driver"
  w=$GAME_WINDOW
  start_match "$w"
  shot "$w" "$artifacts/$driver-a.png"
  playing() { differ "$artifacts/$driver-a.png" "$1"; }
  shot_until "$w" "$artifacts/$driver-b.png" 10 playing "$artifacts/$driver-b.png" ||
    fail "$driver: the game does not play"
  only_the_game || fail "$driver: a box besides the game"
  lines=$(wc -l < "$artifacts/$driver/stderr.txt")
  [ "$lines" -le 1 ] || fail "$driver: $lines lines on stderr: $(cat "$artifacts/$driver/stderr.txt")"
  stop_game
done
grep -q '^rondelo: sans son' "$artifacts/nosuchdriver/stderr.txt" || fail "no word of the missing sound"
echo "window.sound: ok"
