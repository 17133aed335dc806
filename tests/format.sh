#!/usr/bin/env bash
# Every C++ file of the project as the project's .clang-format lays it out: a file that
# clang-format would change fails, named with the lines it would change.
# Usage: format.sh SOURCE_DIR      Exit 77 (skipped) without clang-format or git.
set -euo pipefail
src=$1
for tool in clang-format git; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
cd "$src"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null) || { echo "skipped: $src is not a git work tree"; exit 77; }
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
echo "$(echo "$files" | wc -l) files laid out as .clang-format has it"
