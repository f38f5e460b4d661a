#!/usr/bin/env bash
# Saves pictures of the chat list (rows, invitations tab, context menu), the forward picker and
# a member list, in the light and the dark theme, on a virtual X display.
# Usage: scripts/screenshots-chat-list.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/chat-list/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_chatlistwidget chat-list
test_binary=$(find "$build_dir/tests" -name tst_chatlistwidget -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1600x1000x24" "$test_binary" screenshots
echo "Pictures in $out"
