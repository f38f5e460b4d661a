#!/usr/bin/env bash
# Builds the screenshot tool and saves pictures of the main window with its sidebar
# (light and dark theme, tall and low window) and of the profile panel and its
# presence chooser, on a virtual X display. Usage: scripts/screenshots-main-window.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/main-window/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${MAERLUNE_BUILD_DIR:-build}"
jobs="${MAERLUNE_JOBS:-2}"
out="$build_dir/screenshots/main-window"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (Debian package xvfb)" >&2
  exit 1
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" -j "$jobs" --target MainWindowScreenshots

mkdir -p "$out"
home=$(mktemp -d "${TMPDIR:-/tmp}/main-window-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir/tools/MainWindowScreenshots/MainWindowScreenshots" "$out"
echo "Pictures in $out"
