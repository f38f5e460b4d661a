#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says.
# Usage: scripts/check-format.sh [--fix]   (--fix formats the files in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format > /dev/null; then
  echo "check-format: clang-format is missing (package clang-format)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.tpp' | grep -v '^third_party/' || true)
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format -i
  echo "check-format: ${#files[@]} file(s) formatted"
  exit 0
fi
report="$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run 2>&1 || true)"
if [ -z "$report" ]; then
  echo "check-format: ${#files[@]} file(s) formatted as .clang-format says"
  exit 0
fi
printf '%s\n' "$report" | head -60
count=$(printf '%s\n' "$report" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | cut -d: -f1 | sort -u | wc -l)
echo "check-format: ${count} file(s) are not formatted as .clang-format says (scripts/check-format.sh --fix mends them)" >&2
exit 1
