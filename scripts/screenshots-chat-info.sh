#!/usr/bin/env bash
# Saves pictures of the chat information panel (a group's page with each section, a member,
# editing, permissions, invite links, a person's page), light and dark, on a virtual X display.
# Usage: scripts/screenshots-chat-info.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/chat-info/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_chatinfopanel chat-info
test_binary=$(find "$build_dir/tests" -name tst_chatinfopanel -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1400x900x24" "$test_binary" screenshots
echo "Pictures in $out"
