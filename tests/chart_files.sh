#!/usr/bin/env bash
# feedwright-sheet writing real files, read back with poppler's pdftotext and pdfinfo:
# the numbers of the sample library where they belong, a page per tool, long names cut,
# markup printed as it is, error cells, nothing written over a tool file or left behind.
# Usage: chart_files.sh SOURCE_DIR FEEDWRIGHT_SHEET      Exit 77 (skipped) without poppler-utils.
set -euo pipefail
src=$1 sheet=$2
for tool in pdftotext pdfinfo; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed (poppler-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }

# The sample library: a page of speeds and feeds per tool, then its cut; Steel C45 at 150
# m/min on the 8 mm size of the 3-flute gives 150000 / (8 pi) = 5968.31 1/min and
# 5968.31 x 3 x 0.036 = 644.58 mm/min.
env -u DISPLAY "$sheet" "$src/examples" -o "$work/chart.pdf" >"$work/out" || fail "examples: status $?"
grep -qx "5 tools charted in $work/chart.pdf" "$work/out" || fail "summary: $(cat "$work/out")"
pdftotext -layout "$work/chart.pdf" "$work/all.txt"
[ "$(grep -c "Each cell: n 1/min" "$work/all.txt")" = 5 ] || fail "a page of speeds per tool"
[ "$(pages "$work/chart.pdf")" -gt 5 ] || fail "the cut pages after the speeds"
awk -v RS='\f' 'index($0, "Carbide end mill 3-flute, TiAlN") && index($0, "Each cell:") { print; exit }' \
  "$work/all.txt" >"$work/p2.txt"
# The 3-flute finishing at 0.05xD on 10 mm: ae 0.5 thins the chip 10 / (2 sqrt(0.5 x 9.5))
# = 2.294 times, so fz 0.045 x 2.294 = 0.103 and vf 4774.65 x 3 x 0.103 = 1479.
awk -v RS='\f' 'index($0, "Carbide end mill 3-flute, TiAlN") && index($0, "The cut") { print }' \
  "$work/all.txt" >"$work/cut.txt"
grep -q "Finish: ae 0.05xD, ap 1.5xD .* ae 0.5 · ap 15 " "$work/cut.txt" || fail "the cut type's engagement"
grep "Steel C45 / 1.0503 · Mild steel" "$work/cut.txt" | grep -q "vf 1479 · fz 0.103" ||
  fail "the feed to program at a thin chip"
"$sheet" "$src/examples" --no-cut -o "$work/speeds.pdf" >/dev/null || fail "--no-cut"
[ "$(pages "$work/speeds.pdf")" = 5 ] || fail "--no-cut: a page per tool"
grep -q "Carbide end mill 3-flute, TiAlN" "$work/p2.txt" || fail "tool name on page 2"
grep -q "Machine: MAX_RPM 24000, MIN_RPM 60 1/min" "$work/p2.txt" || fail "machine limits"
# A cell is three lines (n, vf, fz); its row's name stands on the first.
grep "Steel C45" "$work/p2.txt" | grep -q " 5968 " || fail "n 5968 in the Steel C45 row"
grep -A1 "Steel C45" "$work/p2.txt" | tail -n 1 | grep -q " 645 " || fail "vf 645 in the Steel C45 row"
grep -A2 "Steel C45" "$work/p2.txt" | tail -n 1 | grep -q " 0.036 " || fail "fz 0.036 as the file has it"
grep -q "⌀ 8 mm" "$work/p2.txt" || fail "sizes with their unit"
grep -q "Each cell: n 1/min · vf mm/min · fz mm" "$work/p2.txt" || fail "the key above the table"
ls -A "$work" | grep -q '^\.' && fail "a temporary file was left behind"

# A limit: 3 mm at 400 m/min is 42441 1/min on an 18000 spindle, marked and clamped.
mkdir "$work/lib"
printf '[DATA]\nName=<b>Small</b> cutter\ncutting_edges=2\n[Materials]\nAlu=400,1\nBad=400\n[Feed Table]\n3=0.01\n12=0.05\n' >"$work/lib/a.ini"
printf '[DATA]\nName=%s\n[Feed Table]\n8=0.01\n' "$(head -c 10000 /dev/zero | tr '\0' x)" >"$work/lib/b.ini"
printf '[PARAMETERS]\nMAX_RPM=18000\n' >"$work/lib/CNC_Para.ini"
status=0; "$sheet" "$work/lib" -o "$work/lib.pdf" >/dev/null 2>"$work/err" || status=$?
[ $status = 1 ] || fail "a tool with errors: status $status"
grep -q "a.ini:6: error: \[Materials\] Bad with sizes 3, 12: the material has no feed column" "$work/err" || fail "the refused picks: $(cat "$work/err")"
pdftotext -layout "$work/lib.pdf" "$work/lib.txt"
grep -q "<b>Small</b> cutter" "$work/lib.txt" || fail "markup printed as it is"
grep -q "▲ 18000" "$work/lib.txt" || fail "limit mark with the clamped speed"
grep -q "(n 42441, vf 849)" "$work/lib.txt" || fail "the window's speed and feed beside it"
grep -q "(1) error: the material has no feed column" "$work/lib.txt" || fail "the reason at the foot"
grep -q "error (1)" "$work/lib.txt" || fail "error cells with their footnote"
grep -q "xxxx…" "$work/lib.txt" || fail "a long name cut with an ellipsis"
grep -q "$(head -c 2000 /dev/zero | tr '\0' x)" "$work/lib.txt" && fail "a long name drawn off the page"

# 500 tools, 500 pages after the index, whose page numbers lead to the tools, on the
# pages of their own and on the wall sheet; the CSV has a header and a row per pick.
mkdir "$work/many"
for i in $(seq -w 1 500); do
  printf '[DATA]\nName=Tool %s\ncutting_edges=2\n[Materials]\nSteel=90,1\n[Feed Table]\n8=0.03\n' "$i" >"$work/many/t$i.ini"
done
"$sheet" "$work/many" -o "$work/many.pdf" >/dev/null || fail "500 tools"
pdftotext -layout -f 1 -l 1 "$work/many.pdf" "$work/index.txt"
grep -q '^Tool  *Sizes  *Page$' "$work/index.txt" || fail "no index: $(head -3 "$work/index.txt")"
index_pages=$(($(pages "$work/many.pdf") - 500))
[ "$index_pages" -ge 1 ] && [ "$index_pages" -le 20 ] || fail "$(pages "$work/many.pdf") pages for 500 tools"
for layout in "" --compact; do
  "$sheet" $layout "$work/many" -o "$work/index.pdf" >/dev/null || fail "500 tools $layout"
  pdftotext -layout -f 1 -l 20 "$work/index.pdf" "$work/index.txt"
  for tool in 001 250 500; do
    page=$(sed -n "s/^Tool $tool  *8 mm  *\([0-9]*\)$/\1/p" "$work/index.txt")
    [ -n "$page" ] || fail "Tool $tool not in the index $layout"
    pdftotext -f "$page" -l "$page" "$work/index.pdf" - | grep -q "^Tool $tool" ||
      fail "Tool $tool is not on page $page $layout"
  done
done
"$sheet" "$work/many" -o "$work/many.csv" --tool "Tool 007" >/dev/null || fail "csv"
[ "$(wc -l <"$work/many.csv")" = 2 ] || fail "one pick and the header"
# Past the 500 tools the window lists: charted as the window lists them, and the rest
# said, never a silent "500 tools charted".
for i in 501 502 503; do cp "$work/many/t500.ini" "$work/many/t$i.ini"; done
"$sheet" "$work/many" -o "$work/many.csv" >"$work/out" 2>"$work/err" || fail "503 tools"
grep -q "^500 tools charted in $work/many.csv, 3 more left out$" "$work/out" || fail "$(cat "$work/out")"
grep -q "the other 3 are not charted" "$work/err" || fail "left out unsaid: $(cat "$work/err")"
rm "$work/many/t501.ini" "$work/many/t502.ini" "$work/many/t503.ini"

# A size's T number stands beside it on the tool's page.
mkdir "$work/tnum"
printf '[DATA]\nName=Numbered\ncutting_edges=2\n[Materials]\nSteel=90,1\n[Feed Table]\n6=0.03\n8=0.04\n[Tool Numbers]\n6=13,4\n' >"$work/tnum/a.ini"
"$sheet" "$work/tnum" -o "$work/tnum.pdf" >/dev/null || fail "numbered chart"
pdftotext "$work/tnum.pdf" - | grep -q "⌀ 6 mm T13" || fail "no T number beside the size"
pdftotext "$work/tnum.pdf" - | grep -q "⌀ 8 mm T" && fail "a T number the size has not"

# Never over a tool file; a folder that cannot be written is an error, not a success.
cp "$work/lib/a.ini" "$work/keep.ini"
status=0; "$sheet" "$work/lib" -o "$work/lib/a.ini" 2>/dev/null || status=$?
[ $status = 2 ] && cmp -s "$work/lib/a.ini" "$work/keep.ini" || fail "tool file written over"
status=0; "$sheet" "$work/lib" -o /nonexistent/chart.pdf 2>"$work/err" || status=$?
[ $status = 2 ] && grep -q "cannot create a file in '/nonexistent'" "$work/err" || fail "unwritable: $status"
echo "sheet files: ok"

# Text from a file cannot reorder its line: a right-to-left override in a tool's name
# leaves "MAX_RPM 18000" as it is. Names a spreadsheet would run start with "'".
# A name no installed font draws whole is a warning naming the characters; a name every
# font draws is none. (Hangul is drawn where a font has it: then no warning is due.)
mkdir "$work/glyphs"
printf '[DATA]\nName=Fr\xc3\xa4ser \xed\x95\x9c\ncutting_edges=2\n[Materials]\nSteel=90,1\n[Feed Table]\n8=0.03\n' >"$work/glyphs/a.ini"
printf '[DATA]\nName=Fr\xc3\xa4ser\ncutting_edges=2\n[Materials]\nSteel=90,1\n[Feed Table]\n8=0.03\n' >"$work/glyphs/b.ini"
"$sheet" "$work/glyphs" -o "$work/glyphs.pdf" >/dev/null 2>"$work/err" || fail "glyphs pdf"
if ! command -v fc-list >/dev/null || fc-list ':charset=d55c' | grep -q .; then
  ! grep -q "no installed font" "$work/err" || fail "a drawable name warned: $(cat "$work/err")"
else
  grep -q '^a.ini: warning: the name "Fräser 한" has characters no installed font draws (U+D55C)' \
    "$work/err" || fail "no warning for a name drawn as boxes: $(cat "$work/err")"
  [ "$(grep -c "no installed font" "$work/err")" = 1 ] || fail "warned twice: $(cat "$work/err")"
  # and on the page of that name only, on pages of their own and on the wall sheet
  "$sheet" --compact "$work/glyphs" -o "$work/glyphs-wall.pdf" >/dev/null 2>&1 || fail "glyphs wall"
  for pdf in glyphs glyphs-wall; do
    pdftotext -f 1 -l 1 "$work/$pdf.pdf" - | grep -q "Empty boxes in a name stand for characters no installed font has (U+D55C)" ||
      fail "no note of the boxes on the page ($pdf)"
  done
  ! pdftotext -f 2 -l 2 "$work/glyphs.pdf" - | grep -q "Empty boxes" || fail "the note on a page without boxes"
fi

mkdir "$work/rtl"
printf '[DATA]\nName=\xe2\x80\xaeEvil\ncutting_edges=2\n[Materials]\n@Steel=90,1\n[Feed Table]\n8=0.03\n' >"$work/rtl/a.ini"
printf '[PARAMETERS]\nMAX_RPM=18000\n' >"$work/rtl/CNC_Para.ini"
"$sheet" "$work/rtl" -o "$work/rtl.pdf" >/dev/null || fail "rtl pdf"
pdftotext "$work/rtl.pdf" "$work/rtl.txt"
grep -q "MAX_RPM 18000" "$work/rtl.txt" || fail "the limit reordered by a name"
"$sheet" "$work/rtl" -o "$work/rtl.csv" >/dev/null || fail "rtl csv"
grep -q "^Evil,'@Steel," <(sed 's/\xe2\x80\xae//' "$work/rtl.csv") || fail "formula text neutralised: $(cat "$work/rtl.csv")"

# Limits that describe no machine: said once, no cell marked, no abort.
printf '[PARAMETERS]\nMAX_RPM=0\nMIN_RPM=-5\n' >"$work/rtl/CNC_Para.ini"
status=0; "$sheet" "$work/rtl" -o "$work/zero.csv" >/dev/null 2>"$work/err" || status=$?
[ $status = 0 ] || fail "MAX_RPM=0: status $status"
grep -q "MAX_RPM must be above 0" "$work/err" || fail "MAX_RPM=0 said: $(cat "$work/err")"
grep -q ",yes," "$work/zero.csv" || fail "no cell marked against MAX_RPM=0"
"$sheet" "$work/rtl" -o "$work/zero.pdf" >/dev/null 2>&1 || fail "MAX_RPM=0 pdf"
pdftotext "$work/zero.pdf" "$work/zero.txt"
grep -q "no machine runs so" "$work/zero.txt" || fail "MAX_RPM=0 noted on the page"

# A chart no printer takes is refused before it is drawn, and nothing is written.
mkdir "$work/huge"
for i in $(seq 1 3); do
  { printf '[DATA]\nName=Huge %s\ncutting_edges=2\n[Materials]\n' "$i"
    for m in $(seq 1 300); do printf 'M%s=90,%s\n' "$m" "$m"; done
    printf '[Feed Table]\n'
    for d in $(seq 1 300); do printf '%s=0.03\n' "$d"; done; } >"$work/huge/h$i.ini"
done
status=0; "$sheet" "$work/huge" -o "$work/huge.pdf" >/dev/null 2>"$work/err" || status=$?
[ $status = 2 ] && grep -q "more than the 2000 pages it prints at once" "$work/err" || fail "huge chart: $status $(cat "$work/err")"
[ ! -e "$work/huge.pdf" ] || fail "a refused chart was written"
# A table no spreadsheet opens (3 tools x 90,000 picks x 12 cut types) is refused the same
# way; without the cut's rows it is written, a row per pick.
mkdir "$work/rows"
for i in 1 2 3; do
  { cat "$work/huge/h$i.ini"; printf '[Cut Type_AE_AP]
'
    for c in $(seq 1 12); do printf 'C%s=0.%sxD,1
' "$c" "$c"; done; } >"$work/rows/h$i.ini"
done
status=0; "$sheet" "$work/rows" -o "$work/rows.csv" >/dev/null 2>"$work/err" || status=$?
[ $status = 2 ] && grep -q "more than the 1048575 rows a spreadsheet opens" "$work/err" || fail "huge table: $status $(cat "$work/err")"
[ ! -e "$work/rows.csv" ] || fail "a refused table was written"
status=0; "$sheet" "$work/rows" -o "$work/rows.csv" --no-cut >/dev/null 2>&1 || status=$?
[ $status -le 1 ] || fail "table without the cut: $status" # 1: its picks have errors
[ "$(wc -l <"$work/rows.csv")" = 270001 ] || fail "$(wc -l <"$work/rows.csv") rows without the cut"
echo "sheet limits and hostile text: ok"

# Legible from two metres: on a page of the sample library no text is below 8 pt, the
# spindle speeds and table feeds are 14 pt or more (a word's box is 1.16 times its size),
# every name is whole, and the numbers are the user's (a comma under de_DE).
LC_ALL=de_DE.UTF-8 "$sheet" "$src/examples" -o "$work/de.pdf" >/dev/null || fail "de_DE chart"
# The 3-flute's page of speeds, and the first page of its cut after it.
page=$(awk -v RS='\f' 'index($0, "Carbide end mill 3-flute, TiAlN") && index($0, "Each cell:") { print NR; exit }' "$work/all.txt")
pdftotext -bbox -f "$page" -l "$((page + 1))" "$work/de.pdf" "$work/box.html"
python3 - "$work/box.html" <<'PY' || fail "font sizes"
import re, sys
pages = open(sys.argv[1]).read().split("<page ")[1:]
def sizes(page):
    words = re.findall(r'yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<', page)
    return {w: (float(b) - float(a)) / 1.16 for a, b, w in words}
speeds, cut = sizes(pages[0]), sizes(pages[1])
for page in (speeds, cut):
    small = [w for w, s in page.items() if s < 7.9]
    assert not small, f"below 8 pt: {small}"
for number in ("5968", "645"):
    assert speeds[number] >= 13.9, f"{number} is {speeds[number]:.1f} pt"
assert speeds["0,036"] >= 9.9, "fz below 10 pt"
assert "Shoulder:" in cut, "the cut page follows"
PY
pdftotext "$work/de.pdf" "$work/de.txt"
grep -q "…" "$work/de.txt" && fail "a name cut on the sample's chart"
grep -q "Tool steel 1.2379 annealed" "$work/de.txt" || fail "a material name whole"
"$sheet" "$src/examples" -o "$work/de.csv" >/dev/null && grep -q ",0.036," "$work/de.csv" ||
  fail "the CSV keeps the point"

# MAX_FEED: a cell whose table feed the machine cannot run is marked, with the feed it
# runs, in the PDF and the CSV.
mkdir "$work/feed"
printf '[DATA]\nName=Fast\ncutting_edges=2\n[Materials]\nAlu=400,1\n[Feed Table]\n6=0.2\n1,5=0.01\n' >"$work/feed/a.ini"
printf '[PARAMETERS]\nMAX_RPM=30000\nMAX_FEED=8000\n' >"$work/feed/CNC_Para.ini"
"$sheet" "$work/feed" -o "$work/feed.pdf" >/dev/null || fail "MAX_FEED pdf"
pdftotext -layout "$work/feed.pdf" "$work/feed.txt"
grep -q "◆ 8000" "$work/feed.txt" || fail "MAX_FEED mark with the feed run"
grep -q "(vf 8488)" "$work/feed.txt" || fail "the window's feed beside it"
"$sheet" "$work/feed" -o "$work/feed.csv" >/dev/null || fail "MAX_FEED csv"
grep -q "^Fast,Alu,6,400,0.2,2,21220.66,8488.26,no,21220.66,8000.00" "$work/feed.csv" ||
  fail "MAX_FEED in the CSV: $(cat "$work/feed.csv")"
grep -q "^Fast,Alu,1.5," "$work/feed.csv" || fail "a size key 1,5 written 1.5"

# The wall sheet: the sample's tools one under another, fewer pages than a page each
# on A3.
"$sheet" --compact --paper a3 "$src/examples" -o "$work/wall.pdf" >/dev/null || fail "compact"
[ "$(pages "$work/wall.pdf")" -lt 5 ] || fail "the wall sheet takes $(pages "$work/wall.pdf") pages"
pdftotext "$work/wall.pdf" "$work/wall.txt"
for name in "Carbide end mill 2-flute, non-ferrous" "Face mill 45 deg, indexable inserts"; do
  grep -q "$name" "$work/wall.txt" || fail "$name on the wall sheet"
done
# A long name is wrapped over the block's width, never cut.
mkdir "$work/long"
long="Ballnose tapered engraving bit for fine detail in hardwood and acrylic 2-flute 0.25 mm tip with extra long reach"
printf '[DATA]\nName=%s\ncutting_edges=2\n[Materials]\nSteel=90,1\n[Feed Table]\n8=0.03\n' "$long" >"$work/long/a.ini"
"$sheet" --compact --portrait "$work/long" -o "$work/long.pdf" >/dev/null || fail "compact long name"
pdftotext "$work/long.pdf" - | tr '\n' ' ' | tr -s ' ' | grep -qF "$long" ||
  fail "the long name cut on the wall sheet: $(pdftotext "$work/long.pdf" - | head -5)"
echo "sheet for the wall: ok"
