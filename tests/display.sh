#!/usr/bin/env bash
# The window under an X server that answers but refuses this client (a stale cookie
# after "ssh -X", another user's server under sudo): exit 1 with the no-display message,
# never Qt's abort. Usage: display.sh FEEDWRIGHT      Exit 77 (skipped) without Xvfb.
set -euo pipefail
app=$1
for tool in Xvfb xauth mcookie; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xauth -q -f "$work/server" add :0 . "$(mcookie)" 2>/dev/null
xauth -q -f "$work/client" add :0 . "$(mcookie)" 2>/dev/null
mkfifo "$work/display"
Xvfb -displayfd 3 -auth "$work/server" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r number <"$work/display" || true
[ -n "${number:-}" ] || { echo "Xvfb did not start"; exit 1; }
status=0
DISPLAY=":$number" XAUTHORITY="$work/client" QT_QPA_PLATFORM=xcb timeout 20 "$app" \
  2>"$work/err" >/dev/null || status=$?
[ $status = 1 ] || { echo "FAIL: status $status: $(cat "$work/err")"; exit 1; }
grep -q "cannot open a display: the display server at DISPLAY ':$number' refuses the connection" "$work/err" ||
  { echo "FAIL: message: $(cat "$work/err")"; exit 1; }
echo "refused display: ok"
