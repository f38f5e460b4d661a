#!/usr/bin/env bash
# Saves pictures of the event composer, light and dark: a simple event, and a meeting with its
# attendees' schedule chart read from the test server, on a virtual X display.
# Usage: scripts/screenshots-event-composer.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/event-composer/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_attendeeschedule event-composer
test_binary=$(find "$build_dir/tests" -name tst_attendeeschedule -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x1000x24" "$test_binary" screenshots
echo "Pictures in $out"
