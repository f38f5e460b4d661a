#!/usr/bin/env bash
# Saves a picture of the screen at each step of the mail road (sign in, read, the sender's
# card, the reply with its picker, attachment, Secure and Notification menus, a scheduled
# Send, the subscription to a shared folder, the new-mail card, the finishing window), in
# the light and the dark theme, on a virtual X display.
# Usage: scripts/screenshots-mail-road.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/mail-road/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_mailroad mail-road
test_binary=$(find "$build_dir/tests" -name tst_mailroad -type f -perm -u+x | head -1)
for theme in light dark; do
  rm -rf "${home:?}"/* "$home"/.[!.]* 2>/dev/null || true
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
    MAERLUNE_SCREENSHOT_THEME="$theme" \
    xvfb-run -a -s "-screen 0 1600x900x24" cmake/run-with-secret-service.sh "$test_binary"
done
echo "Pictures in $out"
