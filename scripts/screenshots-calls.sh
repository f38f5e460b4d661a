#!/usr/bin/env bash
# Builds the screenshot tool and saves pictures of the calls window (audio, video, on hold,
# two calls), the incoming-call dialog, the dial pad, the call history page and the
# file-transfer window (light and dark theme), on a virtual X display with a PulseAudio
# daemon of its own (the calls run against an in-process loopback server).
# Usage: scripts/screenshots-calls.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build); pictures go to its screenshots/calls/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/screenshot-common.sh
prepare_screenshots CallsScreenshots calls
pulse="$home/pulse"
mkdir -p "$pulse"
HOME="$home" XDG_RUNTIME_DIR="$pulse" pulseaudio --daemonize=no --exit-idle-time=-1 --disable-shm \
  -n -L "module-native-protocol-unix socket=$pulse/native" -L "module-null-sink sink_name=speaker" \
  -L "module-null-sink sink_name=microphone" >/dev/null 2>&1 &
pulse_pid=$!
trap 'kill "$pulse_pid" 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 50); do [ -S "$pulse/native" ] && break; sleep 0.1; done
HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$pulse/native" \
  bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir/tools/CallsScreenshots/CallsScreenshots" "$out"
echo "Pictures in $out"
