#!/usr/bin/env bash
# The Wine session of one run of the Windows tests: a virtual X display (1280x720, so a 4:3
# picture has bars left and right) and a fresh Wine prefix with a server kept running, made once
# because a new prefix takes about ten seconds to start.
# Usage: wine_session.sh start DIR | stop DIR
# start writes DIR/session: "display=:N" and "prefix=PATH", or "unavailable=REASON" when Wine
# cannot start on this machine; it fails only when the session cannot be set up for another reason.
set -u
action=$1
dir=$2
state=$dir/session

unavailable() {
  echo "unavailable=$1" >"$state"
  echo "Windows tests skipped: $1"
  exit 0
}

case $action in
start)
  "$0" stop "$dir" >/dev/null 2>&1
  rm -rf "$dir"
  mkdir -p "$dir"
  for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || unavailable "$tool is not installed"
  done
  # Xvfb picks a free display and writes its number to the descriptor given with -displayfd.
  setsid Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 </dev/null &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || unavailable "Xvfb did not start"
  export DISPLAY=:$(head -n 1 "$dir/display")
  export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The server outlives the programs, so each test's program starts at once.
  wineserver -p >/dev/null 2>&1 </dev/null
  timeout 120 wineboot -i >/dev/null 2>&1 </dev/null || unavailable "wineboot could not make a prefix"
  timeout 60 wine cmd /c exit 7 >/dev/null 2>&1 </dev/null
  [ $? -eq 7 ] || unavailable "wine cannot run a program"
  # The virtual display has no window manager: Wine would wait two seconds for one to take back
  # every window that closes. Unmanaged windows close at once.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  printf 'display=%s\nprefix=%s\n' "$DISPLAY" "$WINEPREFIX" >"$state"
  echo "Wine session on display $DISPLAY, prefix $WINEPREFIX"
  ;;
stop)
  [ -d "$dir/prefix" ] && WINEPREFIX=$dir/prefix wineserver -k >/dev/null 2>&1
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
    rm -f "$dir/xvfb.pid"
  fi
  exit 0
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
