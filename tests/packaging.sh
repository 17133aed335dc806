#!/usr/bin/env bash
# Checks of Feedwright as an installed Linux application, run by ctest.
# Usage: packaging.sh CHECK SOURCE_DIR BUILD_DIR
#   desktop    the menu entry passes desktop-file-validate
#   metainfo   the AppStream data passes appstreamcli validate --no-net
#   install    a staged install (DESTDIR) holds every file it should
#   cli        feedwright answers --help and --version without a display, and refuses
#              a wrong option or folder with status 2 and no window, a missing display
#              with status 1; both programs fail on output they cannot write
#   mime       the installed MIME info, in a staged prefix, gives real .vtdb and .tools
#              files their types (by name, and through SQLite and zip by content), and
#              the menu entry offers to open them; other SQLite and zip files keep theirs
#   deb        the .deb builds with cpack, and lintian reports no error or warning
# Exit 77 (skipped) when the validator a check needs is not installed.
set -euo pipefail
check=$1 src=$2 build=$3
id=org.feedwright.Feedwright
need() { command -v "$1" >/dev/null || { echo "skipped: $1 is not installed"; exit 77; }; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$check" in
desktop)
  need desktop-file-validate
  desktop-file-validate "$src/data/$id.desktop"
  ;;
mime)
  need update-mime-database
  need gio
  need python3
  DESTDIR="$work" cmake --install "$build" --prefix /usr >/dev/null
  share="$work/usr/share"
  [ -f "$share/mime/packages/$id.xml" ] || { echo "missing: /usr/share/mime/packages/$id.xml"; exit 1; }
  # The system's own types beside ours, as a desktop sees them.
  mkdir -p "$share/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/"
  XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
  python3 - "$work" <<'PY'
import sqlite3, sys, zipfile
work = sys.argv[1]
for name in ("shop.vtdb", "other.db"):
    db = sqlite3.connect(f"{work}/{name}")
    db.execute("CREATE TABLE tool_geometry (id TEXT)")
    db.commit()
    db.close()
for name in ("acme.tools", "other.zip"):
    with zipfile.ZipFile(f"{work}/{name}", "w") as z:
        z.writestr("tools.json", '{"data": []}')
PY
  type_of() {
    XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/none" gio info -a standard::content-type "$1" |
      sed -n 's/^ *standard::content-type: //p'
  }
  status=0
  for pair in shop.vtdb=application/x-vectric-tool-database acme.tools=application/x-fusion360-tool-library \
              other.db=application/vnd.sqlite3 other.zip=application/zip; do
    got=$(type_of "$work/${pair%%=*}")
    [ "$got" = "${pair#*=}" ] || { echo "${pair%%=*}: type '$got', not '${pair#*=}'"; status=1; }
  done
  for type in application/x-vectric-tool-database application/x-fusion360-tool-library; do
    grep -q "^MimeType=.*$type;" "$share/applications/$id.desktop" ||
      { echo "the menu entry does not open $type"; status=1; }
  done
  exit $status
  ;;
metainfo)
  need appstreamcli
  appstreamcli validate --no-net "$build/data/$id.metainfo.xml"
  ;;
install)
  DESTDIR="$work" cmake --install "$build" --prefix /usr >/dev/null
  missing=0
  for f in bin/feedwright bin/feedwright-check bin/feedwright-sheet bin/feedwright-import \
           bin/feedwright-export share/man/man1/feedwright-export.1.gz \
           share/doc/feedwright/docs/exporting.md \
           share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
           share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
           share/icons/hicolor/256x256/apps/$id.png \
           share/man/man1/feedwright.1.gz share/man/man1/feedwright-check.1.gz \
           share/man/man1/feedwright-sheet.1.gz share/man/man1/feedwright-import.1.gz \
           share/feedwright/examples/CNC_Para.ini share/feedwright/examples/em-carbide-3fl.ini \
           share/doc/feedwright/copyright share/doc/feedwright/changelog.gz \
           share/doc/feedwright/README.md share/doc/feedwright/docs/tool-files.md \
           share/doc/feedwright/docs/importing.md share/doc/feedwright/docs/sheet.md \
           share/doc/feedwright/docs/cutting.md share/doc/feedwright/docs/accessibility.md \
           share/doc/feedwright/docs/sheet.png; do
    [ -f "$work/usr/$f" ] || { echo "missing: /usr/$f"; missing=1; }
  done
  [ -x "$work/usr/bin/feedwright" ] || { echo "not executable: /usr/bin/feedwright"; missing=1; }
  # The installed checker finds the installed sample library clean.
  "$work/usr/bin/feedwright-check" "$work/usr/share/feedwright/examples" | tail -n 1 |
    grep -qx "5 tools, 0 errors, 0 warnings" || { echo "examples do not check clean"; missing=1; }
  # A first start from the menu, without ~/Feedwright, opens the installed sample library,
  # found beside the program whatever the prefix: the window's working folder says so.
  mkdir "$work/home"
  HOME="$work/home" QT_QPA_PLATFORM=offscreen "$work/usr/bin/feedwright" --home-library \
    >/dev/null 2>&1 &
  window=$!
  folder=""
  for _ in $(seq 50); do
    folder=$(readlink "/proc/$window/cwd" 2>/dev/null || true)
    [ "$folder" = "$work/usr/share/feedwright/examples" ] && break
    sleep 0.1
  done
  kill "$window" 2>/dev/null || true
  wait "$window" 2>/dev/null || true
  [ "$folder" = "$work/usr/share/feedwright/examples" ] ||
    { echo "first start opened '$folder', not the sample library"; missing=1; }
  exit $missing
  ;;
cli)
  app="$build/app/feedwright"
  run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" "$@" >"$work/out" 2>"$work/err"; }
  expect() { # STATUS GREP-IN-OUT GREP-IN-ERR ARGS...
    local status=$1 out=$2 err=$3; shift 3
    local got=0; run "$@" || got=$?
    [ "$got" = "$status" ] || { echo "feedwright $*: status $got, not $status"; cat "$work/err"; exit 1; }
    [ -z "$out" ] || grep -q -- "$out" "$work/out" || { echo "feedwright $*: no '$out' on stdout"; exit 1; }
    [ -z "$err" ] || grep -q -- "$err" "$work/err" || { echo "feedwright $*: no '$err' on stderr"; exit 1; }
  }
  expect 0 "Usage: feedwright" "" --help
  expect 0 "cp -r /usr/share/feedwright/examples ~/Feedwright" "" -h
  expect 0 "^feedwright [0-9]" "" --version
  expect 2 "" "unknown option '--bogus'" --bogus
  expect 2 "" "'$work/none' is neither a folder nor a file" "$work/none"
  expect 2 "" "one folder at most" "$src" "$src"
  expect 2 "" "option '-style' needs a value" -style
  # No display, or one that does not answer: a clear message and status 1, not an abort.
  expect 1 "" "cannot open a display: DISPLAY is not set; feedwright --help works without one" "$src"
  got=0; env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:54321 "$app" "$src" 2>"$work/err" || got=$?
  [ $got = 1 ] && grep -q "no X server answers at DISPLAY ':54321'" "$work/err" ||
    { echo "feedwright with a dead DISPLAY: status $got"; cat "$work/err"; exit 1; }
  # Output that cannot be written is an error, not a success.
  for program in "$app" "$build/check/feedwright-check" "$build/sheet/feedwright-sheet" \
                 "$build/import/feedwright-import" "$build/export/feedwright-export"; do
    got=0; "$program" --help >/dev/full 2>"$work/err" || got=$?
    [ $got = 2 ] && grep -q "write error" "$work/err" ||
      { echo "$program --help >/dev/full: status $got"; exit 1; }
  done
  got=0; "$build/check/feedwright-check" "$src/examples" >&- 2>"$work/err" || got=$?
  [ $got = 2 ] && grep -q "write error" "$work/err" ||
    { echo "feedwright-check with standard output closed: status $got"; exit 1; }
  ;;
deb)
  need lintian
  need dpkg-shlibdeps
  cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
  deb=$(ls "$work"/feedwright_*.deb)
  dpkg-deb -c "$deb" >"$work/contents"
  grep -q "usr/share/applications/$id.desktop" "$work/contents"
  # No error and no warning; informational tags are allowed.
  lintian --fail-on error,warning "$deb"
  ;;
*)
  echo "unknown check $check" >&2; exit 2 ;;
esac
