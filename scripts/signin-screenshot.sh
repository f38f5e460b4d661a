#!/usr/bin/env bash
# Builds the widget gallery and saves pictures of the sign-in dialog (each of its pages)
# and of the notification window, in the light and the dark theme, on a virtual X display.
# Usage: scripts/signin-screenshot.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build-widgets); pictures go to its gallery/
# folder: light-signin.png and dark-signin.png.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${MAERLUNE_BUILD_DIR:-build-widgets}"
jobs="${MAERLUNE_JOBS:-2}"
out="$build_dir/gallery"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (Debian package xvfb)" >&2
  exit 1
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" -j "$jobs" --target WidgetGallery

mkdir -p "$out"
home=$(mktemp -d "${TMPDIR:-/tmp}/widget-gallery-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
for theme in light dark; do
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build_dir/tools/WidgetGallery/WidgetGallery" --theme "$theme" --page signin --screenshot "$out"
done
