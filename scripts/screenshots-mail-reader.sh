#!/usr/bin/env bash
# Saves pictures of the message view with hostile and signed mail from the test server: a
# valid and a forged S/MIME signature, a spoofed sender, a look-alike display name and an
# attachment strip, on a virtual X display.
# Usage: scripts/screenshots-mail-reader.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/mail-reader/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_mailviewread mail-reader
test_binary=$(find "$build_dir/tests" -name tst_mailviewread -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1600x1000x24" "$test_binary" screenshots
echo "Pictures in $out"
