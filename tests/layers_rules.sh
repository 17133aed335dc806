#!/usr/bin/env bash
# The layer check refuses what the layers forbid: each row puts one include into a copy
# of the source folders and expects tests/layers.py to fail, naming it.
# Usage: layers_rules.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# file | line added | what the check must say
rows=(
  'app/window/Bad.cpp|#include "app/desktop/DesktopImport.h"|app/window/Bad.cpp includes app/desktop/DesktopImport.h'
  'app/window/Bad.cpp|#include "import/ImportCommand.h"|app/window/Bad.cpp includes import/ImportCommand.h'
  'app/window/Bad.cpp|#include "sheet/ChartPdf.h"|app/window/Bad.cpp includes sheet/ChartPdf.h'
  'app/window/Bad.cpp|#include <QPrinter>|only app/desktop/ prints'
  'tools/Bad.cpp|#include <QString>|tools/ holds no Qt'
  'sheet/Bad.cpp|#include <QWidget>|sheet/ never uses widgets'
  'app/start/Bad.cpp|#include "app/window/MainWindow.h"|app/start/Bad.cpp includes app/window/MainWindow.h'
  'app/stray/Bad.cpp|// a program of its own|app/stray/ holds sources but is no layer'
  'numeric/NumberText.cpp|#include "tools/ToolFile.h"|numeric/NumberText.cpp includes tools/ToolFile.h'
)
failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r file line said <<<"$row"
  rm -rf "$work/tree" && mkdir "$work/tree"
  cp -r "$src"/{errors,threads,numeric,calc,files,cli,tools,findings,check,import,locale,sheet,platform,app} "$work/tree/"
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if out=$(python3 "$src/tests/layers.py" "$work/tree"); then
    echo "not refused: $line in $file"; failed=1
  elif ! grep -qF -- "$said" <<<"$out"; then
    echo "refused without saying '$said': $out"; failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "${#rows[@]} forbidden includes refused"
exit "$failed"
