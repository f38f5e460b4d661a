#!/usr/bin/env bash
# Saves pictures of the message composer (text with formatting and a link, the mention list, a
# reply, an edit, a forward, attachments, the voice recorder recording and ready, the selection
# bar, a chat without the right to write), light and dark, on a virtual X display, with a
# private PulseAudio microphone. Usage: scripts/screenshots-chat-composer.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/chat-composer/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots tst_composer chat-composer
test_binary=$(find "$build_dir/tests" -name tst_composer -type f -perm -u+x | head -1)
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb MAERLUNE_SCREENSHOT_DIR="$out" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1400x900x24" "$test_binary" screenshots
echo "Pictures in $out"
