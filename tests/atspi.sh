#!/usr/bin/env bash
# The window on the real accessibility bus: a private D-Bus session, Xvfb, the AT-SPI
# bus, Feedwright on the sample library, and tests/atspi_walk.py listening in as a
# screen reader would. Exit 77 (skipped) when a piece is not installed.
# Usage: atspi.sh SOURCE_DIR FEEDWRIGHT
set -euo pipefail
if [ "$1" = --inside ]; then inside=1; shift; else inside=0; fi
src=$1 app=$2
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session xvfb-run "$launcher"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "skipped: python3-gi with Atspi is not installed"; exit 77; }

if [ $inside = 0 ]; then
  exec timeout 120 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
    bash "$0" --inside "$src" "$app"
fi
"$launcher" --launch-immediately &
bus=$!
cd "$src/examples"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$app" 2>/dev/null &
window=$!
status=0
/usr/bin/python3 "$src/tests/atspi_walk.py" || status=$?
kill "$window" "$bus" 2>/dev/null || true
exit $status
