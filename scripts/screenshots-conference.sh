#!/usr/bin/env bash
# Builds the conference selector program and saves pictures of the pre-join device selector
# (create form in the light and the dark theme, join form) with the test-pattern camera in its
# preview and the devices of a PulseAudio daemon of its own, on a virtual X display.
# Usage: scripts/screenshots-conference.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its
# screenshots/conference/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots ConferenceSelector conference
mkdir -p "$home/pulse"
bash tests/AV/Support/private-pulseaudio.sh "$home/pulse" me >/dev/null 2>&1 &
pulse=$!
trap 'kill "$pulse" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 50); do [ -S "$home/pulse/native" ] && break; sleep 0.1; done
shoot() { # shoot FILE ARGS...
  local file=$1
  shift
  HOME="$home" XDG_RUNTIME_DIR="$home" PULSE_SERVER="unix:$home/pulse/native" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build_dir/tools/ConferenceSelector/ConferenceSelector" --screenshot "$out/$file" "$@"
}
shoot prejoin-create-light.png --theme Light
shoot prejoin-create-dark.png --theme Space
shoot prejoin-join-dark.png --theme Space --join
echo "Pictures in $out"
