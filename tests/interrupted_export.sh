#!/usr/bin/env bash
# feedwright-export killed (SIGKILL) and interrupted (SIGINT) at random moments while it
# merges a library of 10,000 sizes into a tool table and writes a Fusion library: the
# table is always whole, the one it was or the one it becomes, its .bak whole too, no
# file is cut short, and the next run finishes.
# Usage: interrupted_export.sh FEEDWRIGHT-EXPORT BENCH-MAKE-FOLDERS
set -euo pipefail
export="$1" make_folders="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "interrupted export: $*" >&2; exit 1; }

mkdir "$work/lib"
python3 "$make_folders" export "$work/lib"
# The table as the machine had it, and as the export makes it.
printf 'T1 P7 Z-35.120 D5.98 ;measured\n' >"$work/tool.tbl"
cp "$work/tool.tbl" "$work/before.tbl"
cp "$work/before.tbl" "$work/new.tbl"
"$export" "$work/lib" --linuxcnc "$work/new.tbl" --force >/dev/null 2>"$work/err" ||
  fail "a whole run: $(cat "$work/err")"
mv "$work/new.tbl" "$work/after.tbl"

for round in $(seq 1 10); do
  for signal in KILL INT; do
    cp "$work/before.tbl" "$work/tool.tbl"
    rm -f "$work/tool.tbl.bak" "$work/lib.tools"
    "$export" "$work/lib" --linuxcnc "$work/tool.tbl" --force --fusion "$work/lib.tools" \
      >/dev/null 2>&1 &
    run=$!
    sleep "0.0$(( RANDOM % 60 ))"
    kill -s "$signal" "$run" 2>/dev/null || true
    wait "$run" 2>/dev/null || true
    cmp -s "$work/tool.tbl" "$work/before.tbl" || cmp -s "$work/tool.tbl" "$work/after.tbl" ||
      fail "round $round $signal: the table is neither the old one nor the new one"
    [ ! -e "$work/tool.tbl.bak" ] || cmp -s "$work/tool.tbl.bak" "$work/before.tbl" ||
      fail "round $round $signal: the .bak is not the table as it was"
    if [ -e "$work/lib.tools" ]; then
      python3 -c "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).testzip()" "$work/lib.tools" ||
        fail "round $round $signal: a Fusion library cut short"
    fi
  done
done
# The next run finishes what a killed one left: no temporary file stays.
"$export" "$work/lib" --linuxcnc "$work/tool.tbl" --force --fusion "$work/lib.tools" \
  >/dev/null 2>"$work/err" || fail "after: $(cat "$work/err")"
! ls -A "$work" | grep -q '^\.feedwright-' || fail "temporary files left after a finished run"
echo "interrupted export: ok"
