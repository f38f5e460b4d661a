#!/usr/bin/env bash
# Saves pictures of the PST import dialog (start, wrong password, import running, finished,
# failed), in the light and the dark theme, on a virtual X display. The dialog imports the
# sample PST archive of the tests (scripts/fetch-testdata.sh puts it into ~/.cache/maerlune-testdata/).
# Usage: scripts/screenshots-pst-import.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/pst-import/ folder. $MAERLUNE_JOBS: build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/fetch-testdata.sh
. scripts/screenshot-common.sh
prepare_screenshots tst_pstimport pst-import
test_binary=$(find "$build_dir/tests" -name tst_pstimport -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x800x24" "$test_binary" screenshots
echo "Pictures in $out"
