#!/usr/bin/env bash
# Saves pictures of the chat creation forms (the one-to-one panel, group creation's two pages,
# the crop page, the invite panel), light and dark, on a virtual X display.
# Usage: scripts/screenshots-chat-creation.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/chat-creation/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_groupcreation chat-creation
test_binary=$(find "$build_dir/tests" -name tst_groupcreation -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary" screenshots
echo "Pictures in $out"
