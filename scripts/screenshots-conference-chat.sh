#!/usr/bin/env bash
# Saves pictures of the conference chat panel (feed, reply banner, delete confirmation),
# light and dark, on a virtual X display.
# Usage: scripts/screenshots-conference-chat.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/conference-chat/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_conferencechat conference-chat
test_binary=$(find "$build_dir/tests" -name tst_conferencechat -type f -perm -u+x | head -1)
for theme in light dark; do
  rm -rf "${home:?}"/* "$home"/.[!.]* 2>/dev/null || true
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
    MAERLUNE_SCREENSHOT_THEME="$theme" \
    bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary" screenshots
done
echo "Pictures in $out"
