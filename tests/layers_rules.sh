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
  'window/Bad.cpp|#include "desktop/DesktopImport.h"|window/Bad.cpp includes desktop/DesktopImport.h'
  'window/Bad.cpp|#include "import/ImportCommand.h"|window/Bad.cpp includes import/ImportCommand.h'
  'window/Bad.cpp|#include "sheet/ChartPdf.h"|window/Bad.cpp includes sheet/ChartPdf.h'
  'window/Bad.cpp|#include <QPrinter>|only desktop/ prints'
  'tools/Bad.cpp|#include <QString>|tools/ holds no Qt'
  'sheet/Bad.cpp|#include <QWidget>|sheet/ never uses widgets'
  'app/Bad.cpp|#include "window/MainWindow.h"|app/Bad.cpp includes window/MainWindow.h'
  'numeric/NumberText.cpp|#include "tools/ToolFile.h"|numeric/NumberText.cpp includes tools/ToolFile.h'
)
failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r file line said <<<"$row"
  rm -rf "$work/tree" && mkdir "$work/tree"
  cp -r "$src"/{errors,threads,numeric,calc,files,cli,tools,findings,check,import,locale,sheet,platform,app,window,desktop} "$work/tree/"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if out=$(python3 "$src/tests/layers.py" "$work/tree"); then
    echo "not refused: $line in $file"; failed=1
  elif ! grep -qF -- "$said" <<<"$out"; then
    echo "refused without saying '$said': $out"; failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "${#rows[@]} forbidden includes refused"
exit "$failed"
