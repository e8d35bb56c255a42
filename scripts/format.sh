#!/usr/bin/env bash
# Applies .clang-format to every C++ file of the tree; with --check, only
# reports the files that drift from it and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# Generated golden files are kept byte for byte as the generators write them.
# New files count before they are added.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' ':!tests/fixtures')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
