#!/usr/bin/env bash
# Builds the screenshot tool and saves pictures of the main window with its sidebar
# (light and dark theme, tall and low window) and of the profile panel and its
# presence chooser, on a virtual X display. Usage: scripts/screenshots-main-window.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/main-window/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots MainWindowScreenshots main-window
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir/tools/MainWindowScreenshots/MainWindowScreenshots" "$out"
echo "Pictures in $out"
