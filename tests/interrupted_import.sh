#!/usr/bin/env bash
# feedwright-import interrupted by Ctrl+C (SIGINT) and killed (SIGKILL) at random moments
# of a --force import over an earlier one: it ends by the signal, leaves no temporary
# file, and hides no tool file (each is there under its own name, old or new); the next
# run finishes. Built with ThreadSanitizer, any report it prints fails the test.
# Usage: interrupted_import.sh FEEDWRIGHT-IMPORT
set -euo pipefail
import="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "interrupted import: $*" >&2; exit 1; }

# A library of 1,500 tools in 500 families: a run long enough to be caught while it
# writes.
python3 - "$work/lib.json" <<'PY'
import json, sys
tools = []
for i in range(1500):
    d = 1 + (i % 3)
    tools.append({"type": "flat end mill", "unit": "millimeters",
                  "description": f"Cutter {i}", "vendor": f"Maker {i // 3}",
                  "geometry": {"DC": d, "NOF": 2},
                  "start-values": {"presets": [{"material": {"query": "Alu"},
                                                "n": 10000 + i, "v_f": 1000 + i}]}})
json.dump({"data": tools}, open(sys.argv[1], "w"))
PY
out="$work/tools"
"$import" "$work/lib.json" -o "$out" -q >/dev/null 2>"$work/err" || fail "first import: $(cat "$work/err")"
files=$(ls "$out" | wc -l)
ls "$out" >"$work/names"

for round in $(seq 1 10); do
  for signal in INT KILL; do
    "$import" "$work/lib.json" -o "$out" -q --force >/dev/null 2>"$work/err" &
    run=$!
    sleep "0.$(( (RANDOM % 30) + round ))"
    kill -s "$signal" "$run" 2>/dev/null || true
    wait "$run" 2>/dev/null || true
    if grep -q "ThreadSanitizer" "$work/err"; then cat "$work/err" >&2; fail "a data race"; fi
    # Every file is seen under its own name; a killed run may leave what the next removes.
    ls "$out" | diff -q - "$work/names" >/dev/null || fail "round $round $signal: $(ls "$out" | diff - "$work/names" | head -5)"
    # What a Ctrl+C'd run made is gone (a killed run's files are the next run's to remove,
    # and a run interrupted before that step leaves them for the one after).
    if [ "$signal" = INT ] && ls -A "$out" | grep -q -E "^\.feedwright-(replaced-)?$run-"; then
      fail "round $round: Ctrl+C left $(ls -A "$out" | grep -c -E "^\.feedwright-(replaced-)?$run-") files"
    fi
  done
done
# The next run finishes what the killed ones left and does its work.
"$import" "$work/lib.json" -o "$out" -q --force >/dev/null 2>"$work/err" || fail "after: $(cat "$work/err")"
[ "$(ls "$out" | wc -l)" = "$files" ] || fail "files after: $(ls "$out" | wc -l), not $files"
! ls -A "$out" | grep -q '^\.feedwright-' || fail "temporary files left after a finished run"
echo "interrupted import: ok"
