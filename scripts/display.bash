# Sourced by scripts that need an X display. ensure_display NAME starts Xvfb when DISPLAY is not set;
# own_display NAME GEOMETRY always starts one of its own (a screen of that size, for tests that need
# one); start_window_manager NAME runs openbox on it. Each waits (bounded) until what it started
# answers, and everything started is stopped when the script exits. NAME prefixes the error messages.
# RONDELO_DISPLAYS="FIRST LAST" narrows the display numbers own_display may take (90 to 140 without).

started_pids=()
stop_started() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}

own_display() {
  local who=$1 geometry=$2 n pid=""
  trap stop_started EXIT
  for n in $(seq ${RONDELO_DISPLAYS:-90 140}); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${geometry}x24" -nolisten tcp -ac >/dev/null 2>&1 &
    pid=$!
    started_pids+=("$pid")
    export DISPLAY=":$n"
    break
  done
  [ -n "$pid" ] || { echo "$who: no free X display number" >&2; exit 1; }
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || { echo "$who: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  echo "$who: Xvfb does not answer on $DISPLAY" >&2
  exit 1
}

ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  own_display "$1" 1024x768
}

# The window manager announces itself on the root window once it manages windows.
start_window_manager() {
  local who=$1
  openbox --sm-disable >/dev/null 2>&1 &
  started_pids+=("$!")
  trap stop_started EXIT
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "$who: openbox did not start on $DISPLAY" >&2
  exit 1
}
