#!/usr/bin/env bash
# Saves pictures of the talk page (the dialog list, a one-to-one chat, search inside it, a room
# and the multichat server list), light and dark, on a virtual X display.
# Usage: scripts/screenshots-talk.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its screenshots/talk/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_talkwidget talk
test_binary=$(find "$build_dir/tests" -name tst_talkwidget -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" MAERLUNE_NO_SOUNDS=1 \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1400x900x24" "$test_binary" \
  theServerListAddsServersJoinsRoomsAndEscapesTypedNames screenshots
echo "Pictures in $out"
