#!/usr/bin/env bash
# The plain floor of a call's audio between two walk clients' PulseAudio daemons: GStreamer
# Opus/RTP from the first daemon's microphone to the second daemon's speaker, sound buffers of
# 20 ms at both ends, no jitter buffer, on 127.0.0.1. Runs for SECONDS, then ends both pipelines.
#
# With --gap-free, the same pipeline with a speaker buffer of 25 ms and still no jitter buffer:
# the smallest that played a 10 s steady tone without a gap in three runs on the shared machine
# (20 ms gapped; rtpjitterbuffer, even at 10 ms, added some 30 ms), the floor that does the
# work a call's client does (a speaker that does not run dry), beside the plain one, which is
# the lower bound. --jitter-ms and --sink-ms try other buffers (--jitter-ms 0: no jitter
# buffer), e.g. to search again on another machine.
# Prints the pipeline's buffers on its first line.
#
# Usage: scripts/walk/gst-floor.sh [--gap-free] [--jitter-ms MS] [--sink-ms MS] WALK_DIR FROM TO SECONDS
set -euo pipefail
jitter_ms=0
sink_ms=20
variant=plain
while [ $# -gt 0 ]; do
  case "$1" in
    --gap-free) variant=gap-free; jitter_ms=0; sink_ms=25; shift ;;
    --jitter-ms) jitter_ms="$2"; variant=custom; shift 2 ;;
    --sink-ms) sink_ms="$2"; variant=custom; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 4 ]; then
  echo "usage: $0 [--gap-free] [--jitter-ms MS] [--sink-ms MS] WALK_DIR FROM TO SECONDS" >&2
  exit 2
fi
dir="$(realpath "$1")"
from="$2"
to="$3"
seconds="$4"
jitter=""
if [ "$jitter_ms" -gt 0 ]; then
  jitter="rtpjitterbuffer latency=$jitter_ms !"
fi
echo "floor $variant: jitter buffer ${jitter_ms} ms, speaker buffer ${sink_ms} ms in 10 ms periods, microphone 20 ms"
port="$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
# shellcheck disable=SC2086 # $jitter is a pipeline fragment of several words, or nothing
PULSE_SERVER="unix:$dir/clients/$to/pulse/native" gst-launch-1.0 -q udpsrc address=127.0.0.1 port="$port" \
  caps=application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload=96 ! $jitter rtpopusdepay ! \
  opusdec ! audioconvert ! audioresample ! pulsesink buffer-time=$((sink_ms * 1000)) latency-time=10000 device=speaker &
receiver=$!
PULSE_SERVER="unix:$dir/clients/$from/pulse/native" gst-launch-1.0 -q pulsesrc buffer-time=20000 latency-time=10000 \
  device=mic.monitor ! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=2 ! opusenc frame-size=20 ! \
  rtpopuspay ! udpsink host=127.0.0.1 port="$port" &
sender=$!
trap 'kill $sender $receiver 2>/dev/null || true' EXIT
sleep "$seconds"
