#!/usr/bin/env bash
# One virtual X display for the whole screen test run.
#   xvfb.sh start STATE_FILE   picks a free display, starts Xvfb on it, waits until it answers,
#                              and writes "DISPLAY PID" to STATE_FILE
#   xvfb.sh stop STATE_FILE    stops that Xvfb and removes STATE_FILE
set -euo pipefail

command=${1:?start or stop}
state=${2:?state file}

case "$command" in
start)
  rm -f "$state"
  if ! command -v Xvfb >/dev/null; then
    echo "screen tests: Xvfb is not installed (scripts/setup installs it)" >&2
    exit 1
  fi
  log="$state.log"
  for display in $(seq 90 190); do
    [ -e "/tmp/.X${display}-lock" ] && continue
    [ -e "/tmp/.X11-unix/X${display}" ] && continue
    setsid Xvfb ":${display}" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$log" 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 1 100); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if [ -S "/tmp/.X11-unix/X${display}" ]; then
        echo ":${display} ${pid}" >"$state"
        echo "screen tests: Xvfb on :${display} (pid ${pid})"
        exit 0
      fi
      sleep 0.1
    done
    # Lost a race for this number, or it never came up: try the next one.
    kill "$pid" 2>/dev/null || true
  done
  echo "screen tests: could not start Xvfb on any display from :90 to :190; last log:" >&2
  cat "$log" >&2 || true
  exit 1
  ;;
stop)
  if [ -f "$state" ]; then
    read -r _ pid <"$state" || true
    if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -f "$state" "$state.log"
  fi
  ;;
*)
  echo "usage: xvfb.sh start|stop STATE_FILE" >&2
  exit 2
  ;;
esac
