#!/usr/bin/env bash
# Saves pictures of the contacts page with a book of contacts (list and table), a card and
# the editor, light and dark, on a virtual X display.
# Usage: scripts/screenshots-contacts-page.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/contacts-page/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_contactspage contacts-page
test_binary=$(find "$build_dir/tests" -name tst_contactspage -type f -perm -u+x | head -1)
for theme in Light Space; do
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
    MAERLUNE_SCREENSHOT_THEME="$theme" \
    bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary" screenshots
done
echo "Pictures in $out"
