#!/usr/bin/env bash
# Saves pictures of the calendar page (month, week, day and list views, the print previews)
# with a realistic calendar from the test server, in the light and the dark theme, and of the
# views across a daylight-saving change, on a virtual X display.
# Usage: scripts/screenshots-calendar-page.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/calendar-page/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_calendarwidget calendar-page
cmake --build "$build_dir" -j "${MAERLUNE_JOBS:-2}" --target tst_calendardaylightsaving
test_binary=$(find "$build_dir/tests" -name tst_calendarwidget -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1600x1000x24" "$test_binary" screenshots
# The views across a daylight-saving change (application zone Berlin, system zone New York).
dst_binary=$(find "$build_dir/tests" -name tst_calendardaylightsaving -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1600x1000x24" "$dst_binary" screenshots
echo "Pictures in $out"
