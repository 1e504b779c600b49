# Sourced by the benchmark scripts (compare.sh, threads.sh, scale.sh), from the repository's top:
# the release build with the benchmarks, one timed run kept as a line of KEY=value, the X server's
# CPU counted beside the program's, and the medians read back.

BIN=build/release/bench

# The release preset with the benchmarks, brought up to date.
bench_build() {
  cmake --preset release -DRONDELO_BENCH=ON >/dev/null
  cmake --build --preset release >/dev/null
}

# bench_watch_x_server: the X server whose CPU each run counts, the Xvfb scripts/display.bash started
# here, else the one the display's lock file names. The display must serve no one else meanwhile.
x_pid=
bench_watch_x_server() {
  if [ ${#started_pids[@]} -gt 0 ]; then
    x_pid=${started_pids[0]}
  else
    x_pid=$(tr -dc 0-9 <"/tmp/.X$(echo "$DISPLAY" | sed 's/^[^:]*:\([0-9]*\).*/\1/')-lock" 2>/dev/null || true)
  fi
  [ -n "$x_pid" ] || echo "the X server is not found: its CPU is not counted" >&2
}
# The X server's user + system clock ticks so far (fields 14 and 15 of its /proc stat).
x_ticks() {
  [ -n "$x_pid" ] && [ -r "/proc/$x_pid/stat" ] || { echo 0; return; }
  sed 's/^.*) //' "/proc/$x_pid/stat" | awk '{print $12 + $13}'
}

# timed_run FILE COMMAND...: one run of COMMAND --launched-at NOW under /usr/bin/time -v; appends
# to FILE the program's last line with the whole process's CPU s per s (user + system over the
# elapsed time), its peak resident set and the X server's CPU s per s over the run.
timed_run() {
  local file=$1 line time_file x_before x_after
  shift
  time_file=$(dirname "$file")/time.tmp
  x_before=$(x_ticks)
  line=$(/usr/bin/time -v -o "$time_file" "$@" --launched-at "$EPOCHREALTIME" 2>/dev/null | tail -n 1)
  x_after=$(x_ticks)
  awk -v line="$line" -v x=$((x_after - x_before)) -v hz="$(getconf CLK_TCK)" '
    /User time/ {u = $NF} /System time/ {s = $NF} /Maximum resident/ {rss = $NF}
    /Elapsed \(wall clock\)/ { n = split($NF, p, ":"); e = 0; for (i = 1; i <= n; i++) e = e * 60 + p[i] }
    END { printf "%s time_cpu_per_s=%.4f time_peak_rss_kib=%d x_cpu_per_s=%.4f\n", line, (u + s) / e, rss,
          x / hz / e }' "$time_file" >>"$file"
}

# median_of: the median of the numbers on stdin, one a line ("-" when there is none).
median_of() {
  sort -g | awk '{v[NR] = $1} END { if (!NR) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
                                    else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# median FILE KEY: the median of KEY=value over the lines of FILE.
median() { { grep -oE "(^| )$2=[-0-9.]*" "$1" || true; } | cut -d= -f2 | median_of; }
# cpu FILE: the median over the runs of FILE of the program's and the X server's CPU s per s together.
cpu() {
  awk '{ c = x = 0; for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "time_cpu_per_s") c = kv[2];
         if (kv[1] == "x_cpu_per_s") x = kv[2] } print c + x }' "$1" | median_of
}
# sum_of FILE KEY: KEY=value summed over the lines of FILE.
sum_of() { { grep -oE "(^| )$2=[0-9]*" "$1" || true; } | cut -d= -f2 | awk '{s += $1} END {print s + 0}'; }
# worst FILE KEY: the largest KEY=value over the lines of FILE.
worst() { { grep -oE "(^| )$2=[-0-9.]*" "$1" || true; } | cut -d= -f2 | sort -g | tail -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b == 0 ? 0 : a / b) }'; }
