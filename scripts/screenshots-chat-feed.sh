#!/usr/bin/env bash
# Saves pictures of the chat's QML message feed (a group conversation, and its message menu
# with the hover bar), light and dark, on a virtual X display.
# Usage: scripts/screenshots-chat-feed.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its screenshots/chat-feed/
# folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_chatfeedview chat-feed
test_binary=$(find "$build_dir/tests" -name tst_chatfeedview -type f -perm -u+x | head -1)
for theme in Light Space; do
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
    MAERLUNE_SCREENSHOT_THEME="$theme" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary" screenshots
done
echo "Pictures in $out"
