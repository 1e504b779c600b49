# Sourced by scripts that need an X display: ensure_display NAME starts Xvfb on a free display number
# when DISPLAY is not set, waits (bounded) until it answers, and stops it when the script exits.
# NAME prefixes the error messages.

xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }

ensure_display() {
  local who=$1 n
  [ -n "${DISPLAY:-}" ] && return 0
  trap stop_xvfb EXIT
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  [ -n "$xvfb_pid" ] || { echo "$who: no free X display number" >&2; exit 1; }
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "$who: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || { echo "$who: Xvfb does not answer on $DISPLAY" >&2; exit 1; }
}
