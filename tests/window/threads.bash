# The software renderer's drawing threads as the window tests that count them see them; sourced
# after lib.bash (GAME_PID is the game's process; same_others compares with $others, taken by the
# test once the game is up).

# The counts the game chooses (renderer_threads.h): none up to 250,000 pixels, 4 up to a million,
# 8 beyond; no more than the CPUs this process may use, none on one.
cpus=$(nproc)
count_for() { # count_for W H
  local p=$(($1 * $2)) t
  t=$((p <= 250000 ? 0 : p <= 1000000 ? 4 : 8))
  [ "$cpus" -gt 1 ] || t=0
  echo $((t < cpus ? t : cpus))
}
small=$(count_for 345 540) middle=$(count_for 500 700) large=$(count_for 1920 1080)

# The renderer's drawing threads in the game's process (the driver names them llvmpipe-N).
drawing_threads() { cat /proc/"$GAME_PID"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-' || true; }
has_threads() { [ "$(drawing_threads)" = "$1" ]; }
# The process's other threads: the driver keeps a second pool as large as the drawing one.
other_threads() { echo $(( $(ls /proc/"$GAME_PID"/task | wc -l) - 2 * $(drawing_threads) )); }
same_others() { [ "$(other_threads)" = "$others" ]; }
