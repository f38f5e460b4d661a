#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit are formatted as .clang-format says.
# Usage: scripts/check-format.sh [base]   (default: $MAERLUNE_FORMAT_BASE, else HEAD~1)
# Only changed lines are checked, so older code is not reformatted by the way. Without the
# base commit (a shallow clone) there is nothing to compare with and the check passes.
set -euo pipefail
cd "$(dirname "$0")/.."

base="${1:-${MAERLUNE_FORMAT_BASE:-HEAD~1}}"
if ! command -v git-clang-format > /dev/null; then
  echo "check-format: git-clang-format is missing (package clang-format)" >&2
  exit 1
fi
if ! git rev-parse --verify --quiet "$base^{commit}" > /dev/null; then
  echo "check-format: no commit '$base' to compare with; nothing checked"
  exit 0
fi
mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | grep -v '^third_party/' || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ file changed since $base"
  exit 0
fi
diff_output="$(git clang-format --binary "$(command -v clang-format)" --diff "$base" -- "${files[@]}" || true)"
if [ -z "$diff_output" ] || printf '%s' "$diff_output" | grep -q -e '^no modified files to format' -e '^clang-format did not modify any files'; then
  echo "check-format: ${#files[@]} changed file(s) formatted as .clang-format says"
  exit 0
fi
printf '%s\n' "$diff_output"
echo "check-format: the lines above are not formatted as .clang-format says (git clang-format $base mends them)" >&2
exit 1
