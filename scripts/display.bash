# Sourced by scripts that need an X display. own_display NAME GEOMETRY starts an Xvfb of its own (a
# screen of that size) and points DISPLAY at it; start_window_manager NAME runs openbox on it. Each
# waits (bounded) until what it started answers, and everything started is stopped when the script
# exits. NAME prefixes the error messages.

started_pids=()
# Ends what was started and waits (bounded) until it is gone: a server still shutting down must not
# be what the next script's first client reaches.
stop_started() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started_pids[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}

# The server picks a free display number itself and writes it once it listens (-displayfd): no
# guess at a free number can race another script's server, or one still shutting down. Without
# -noreset a bare Xvfb resets when its last client leaves, forgetting its resources meanwhile.
own_display() {
  local who=$1 geometry=$2 number pid
  trap stop_started EXIT
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -ac -noreset 3>"$number" >/dev/null 2>&1 &
  pid=$!
  started_pids+=("$pid")
  for _ in $(seq 1 300); do
    if [ -s "$number" ]; then
      export DISPLAY=":$(tr -dc 0-9 <"$number")"
      rm -f "$number"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { rm -f "$number"; echo "$who: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  rm -f "$number"
  echo "$who: Xvfb did not say its display within 30 s" >&2
  exit 1
}

# The window manager announces itself on the root window once it manages windows.
start_window_manager() {
  local who=$1
  openbox --sm-disable >/dev/null 2>&1 &
  started_pids+=("$!")
  trap stop_started EXIT
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "$who: openbox did not start on $DISPLAY" >&2
  exit 1
}
