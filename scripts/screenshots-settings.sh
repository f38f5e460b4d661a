#!/usr/bin/env bash
# Builds the screenshot tool and saves pictures of the settings page, one per tab, and of the
# password and recovery-address dialogs (light and dark theme), on a virtual X display.
# Usage: scripts/screenshots-settings.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/settings/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots SettingsScreenshots settings
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir/tools/SettingsScreenshots/SettingsScreenshots" "$out"
echo "Pictures in $out"
