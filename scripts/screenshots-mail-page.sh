#!/usr/bin/env bash
# Saves pictures of the mail page with a realistic mailbox from the test server, in the
# light and the dark theme, wide and narrow, on a virtual X display.
# Usage: scripts/screenshots-mail-page.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/mail-page/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${MAERLUNE_BUILD_DIR:-build}"
jobs="${MAERLUNE_JOBS:-2}"
out="$(pwd)/$build_dir/screenshots/mail-page"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (Debian package xvfb)" >&2
  exit 1
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" -j "$jobs" --target tst_mailwidget

mkdir -p "$out"
home=$(mktemp -d "${TMPDIR:-/tmp}/mail-page-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
test_binary=$(find "$build_dir/tests" -name tst_mailwidget -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$test_binary" screenshots
echo "Pictures in $out"
