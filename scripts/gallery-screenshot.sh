#!/usr/bin/env bash
# Builds the widget gallery and saves pictures of it in the light and the dark
# theme, on a virtual X display.
# Usage: scripts/gallery-screenshot.sh [PAGE]
# Without PAGE: the whole gallery (light-window.png, light-popups.png, dark-window.png,
# dark-popups.png); with one (for example "signin"): that page of the gallery only.
# Build folder: $MAERLUNE_BUILD_DIR (default build-widgets); pictures go to its
# gallery/ folder. $MAERLUNE_JOBS: build jobs (default 4); $MAERLUNE_SCREEN: the virtual
# screen (default 1280x1024x24).
set -euo pipefail
cd "$(dirname "$0")/.."

page="${1:-}"
build_dir="${MAERLUNE_BUILD_DIR:-build-widgets}"
jobs="${MAERLUNE_JOBS:-4}"
screen="${MAERLUNE_SCREEN:-1280x1024x24}"
out="$build_dir/gallery"

page_args=()
if [ -n "$page" ]; then
  page_args=(--page "$page")
fi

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
    bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 $screen" \
    "$build_dir/tools/WidgetGallery/WidgetGallery" --theme "$theme" "${page_args[@]}" --screenshot "$out"
done
