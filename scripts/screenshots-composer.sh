#!/usr/bin/env bash
# Saves pictures of the composer window, light and dark: its toolbar with the Notification
# menu open, the attachment menu, the contact picker and a scheduled Send, on a virtual X
# display.
# Usage: scripts/screenshots-composer.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/composer/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_mailwriter composer
test_binary=$(find "$build_dir/tests" -name tst_mailwriter -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary" screenshots
echo "Pictures in $out"
