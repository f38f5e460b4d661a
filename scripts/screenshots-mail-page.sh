#!/usr/bin/env bash
# Saves pictures of the mail page with a realistic mailbox from the test server, in the
# light and the dark theme, wide and narrow, in English, German and Russian (the German and
# Russian pictures are named after their language), on a virtual X display.
# Usage: scripts/screenshots-mail-page.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/mail-page/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_mailwidget mail-page
test_binary=$(find "$build_dir/tests" -name tst_mailwidget -type f -perm -u+x | head -1)
for language in English German Russian; do
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
    MAERLUNE_SCREENSHOT_LANGUAGE="$language" \
    bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1600x1000x24" "$test_binary" screenshots
done
echo "Pictures in $out"
