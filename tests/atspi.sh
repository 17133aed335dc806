#!/usr/bin/env bash
# The window on the real accessibility bus: a private D-Bus session, Xvfb, the AT-SPI
# bus, Feedwright on the sample library, and tests/atspi_walk.py listening in as a
# screen reader would. Exit 77 (skipped) when a piece is not installed.
# With `import` or `cancel`, the desktop import instead (tests/atspi_import.py): a small
# library imported into a fresh folder, confirmed or cancelled through the bus.
# Usage: atspi.sh SOURCE_DIR FEEDWRIGHT [import|cancel]
set -euo pipefail
if [ "$1" = --inside ]; then inside=1; shift; else inside=0; fi
src=$1 app=$2 scenario=${3:-walk}
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session Xvfb xdotool "$launcher"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "skipped: python3-gi with Atspi is not installed"; exit 77; }

if [ $inside = 0 ]; then
  exec timeout 120 dbus-run-session -- bash "$0" --inside "$src" "$app" "$scenario"
fi
# A private X server on a display number of its own choosing, which it prints only once
# it accepts connections (no race for a number with other servers, no waiting by guess).
# -noreset: by default the server resets when its last client leaves, and refuses the
# next one meanwhile; the bus launcher's short visit would then shut the window out.
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
read -r number <"$work/display" || true
[ -n "${number:-}" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
# The server is waited for: one still exiting would remove its successor's socket.
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
"$launcher" --launch-immediately &
bus=$!
status=0
if [ "$scenario" = walk ]; then
  cd "$src/examples"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$app" 2>/dev/null &
  window=$!
  /usr/bin/python3 "$src/tests/atspi_walk.py" || status=$?
else
  cat >"$work/acme.json" <<'JSON'
{"data": [{"type": "flat end mill", "unit": "millimeters", "description": "Flat 6mm",
 "vendor": "Acme", "geometry": {"DC": 6, "NOF": 3}, "start-values": {"presets": [
 {"name": "Alu", "material": {"query": "Aluminum"}, "n": 18000, "v_f": 3000}]}}]}
JSON
  HOME="$work" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    "$app" --import "$work/acme.json" "$work/library" 2>/dev/null &
  window=$!
  /usr/bin/python3 "$src/tests/atspi_import.py" "$work/library" "$scenario" || status=$?
fi
kill "$window" "$bus" 2>/dev/null || true
exit $status
