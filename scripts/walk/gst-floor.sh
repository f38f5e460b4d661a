#!/usr/bin/env bash
# The plain floor of a call's audio between two walk clients' PulseAudio daemons: GStreamer
# Opus/RTP from the first daemon's microphone to the second daemon's speaker, sound buffers of
# 20 ms at both ends, no jitter buffer, on 127.0.0.1. Runs for SECONDS, then ends both pipelines.
# Usage: scripts/walk/gst-floor.sh WALK_DIR FROM TO SECONDS
set -euo pipefail
dir="$(realpath "$1")"
from="$2"
to="$3"
seconds="$4"
port="$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
PULSE_SERVER="unix:$dir/clients/$to/pulse/native" gst-launch-1.0 -q udpsrc address=127.0.0.1 port="$port" \
  caps=application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload=96 ! rtpopusdepay ! opusdec ! \
  audioconvert ! audioresample ! pulsesink buffer-time=20000 latency-time=10000 device=speaker &
receiver=$!
PULSE_SERVER="unix:$dir/clients/$from/pulse/native" gst-launch-1.0 -q pulsesrc buffer-time=20000 latency-time=10000 \
  device=mic.monitor ! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=2 ! opusenc frame-size=20 ! \
  rtpopuspay ! udpsink host=127.0.0.1 port="$port" &
sender=$!
trap 'kill $sender $receiver 2>/dev/null || true' EXIT
sleep "$seconds"
