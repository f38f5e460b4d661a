#!/usr/bin/env bash
# Pictures of the tasks page (list and table), of the task details (also with a file) and of the
# task menu with its "Move..." page, of the list with a task far ahead in Russian, German and English
# (task-page-dates-*), light and dark, under Xvfb: build/screenshots/task-page/. The page test
# takes them while it runs; each theme runs in a process of its own, as the row painters take
# their colours once per process.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_taskpage task-page
test_binary=$(find "$build_dir/tests" -name tst_taskpage -type f -perm -u+x | head -1)
for theme in light dark; do
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
    MAERLUNE_SCREENSHOT_THEME="$theme" \
    bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1600x1000x24" "$test_binary" thePageShowsTheCurrentAccountsTasks \
    theDayTitlesWriteTheDayAsTheRowsDo theDetailsAndTheMenuCarryTheTasksFiles
done
echo "Pictures in $out"
