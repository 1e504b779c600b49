#!/usr/bin/env bash
# The command line as a player types it: --version and --help answer and end with status 0 (1 when
# the answer cannot be written), any other argument is refused with one line and status 2; none of
# them needs a display or opens a window.
# Without a display the game says so in one line.
set -euo pipefail
. "$(dirname "$0")/lib.bash"
game=$1 artifacts=$3
rm -rf "$artifacts"; mkdir -p "$artifacts"
cp "$game" "$artifacts/rondelo"
artifacts=$(realpath "$artifacts") # as the program sees its own folder

# run ARGS...: the game without any display, bounded; sets status, out and err.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$artifacts/rondelo" "$@" \
    > "$artifacts/out.txt" 2> "$artifacts/err.txt" || status=$?
  out=$(cat "$artifacts/out.txt") err=$(cat "$artifacts/err.txt")
}

run --version
[ "$status" = 0 ] || fail "--version: status $status ($err)"
[[ "$out" =~ ^Rondelo\ [0-9]+\.[0-9]+ ]] || fail "--version printed: $out"
[ -z "$err" ] || fail "--version wrote to standard error: $err"

run --help
[ "$status" = 0 ] || fail "--help: status $status ($err)"
grep -q "^Utilisation : rondelo" "$artifacts/out.txt" || fail "--help printed: $out"
grep -qF "Fichier des options : $artifacts/options.ini" "$artifacts/out.txt" ||
  fail "--help does not say where the options are: $out"

# An answer that cannot be written (a full disk) is a failure, said in French on standard error.
for arg in --help --version; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$artifacts/rondelo" "$arg" > /dev/full 2> "$artifacts/err.txt" ||
    status=$?
  err=$(cat "$artifacts/err.txt")
  [ "$status" = 1 ] || fail "$arg >/dev/full: status $status ($err)"
  [ "$(wc -l < "$artifacts/err.txt")" = 1 ] || fail "$arg >/dev/full: not one line: $err"
  grep -q "^rondelo : la réponse n'a pas pu être écrite" "$artifacts/err.txt" || fail "$arg >/dev/full: $err"
done

for arg in --jouer -x partie; do
  run "$arg"
  [ "$status" = 2 ] || fail "$arg: status $status"
  [ -z "$out" ] || fail "$arg printed: $out"
  [ "$(wc -l < "$artifacts/err.txt")" = 1 ] || fail "$arg: not one line: $err"
  grep -qF -- "« $arg »" "$artifacts/err.txt" || fail "$arg: the message does not name it: $err"
done
# Started with no display at all: one line, in French as every other, and no library's own.
run
[ "$status" = 1 ] || fail "no display: status $status"
[ "$(wc -l < "$artifacts/err.txt")" = 1 ] || fail "no display: not one line: $err"
grep -q "^rondelo: aucun écran" "$artifacts/err.txt" || fail "no display: $err"
[ ! -e "$artifacts/options.ini" ] || fail "the command line wrote options.ini"
echo "window.command_line: ok"
