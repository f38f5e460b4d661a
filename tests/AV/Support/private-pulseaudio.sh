#!/usr/bin/env bash
# Runs a PulseAudio daemon of the caller's own in the foreground:
#   private-pulseaudio.sh DIR CLIENT...
# DIR (created by the caller) holds its runtime files and its socket DIR/native; nothing of
# the desktop's sound server is read or reached. Each CLIENT gets two null sinks: CLIENT_mic
# (played into by the test; its monitor CLIENT_mic.monitor is the client's microphone) and
# CLIENT_speaker (the client's speaker; the test records CLIENT_speaker.monitor).
set -eu
dir=$1
shift
script="$dir/daemon.pa"
{
  echo "load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1"
  for client in "$@"; do
    echo "load-module module-null-sink sink_name=${client}_mic rate=48000"
    echo "load-module module-null-sink sink_name=${client}_speaker rate=48000"
  done
  # A spare pair is the default, so that no client falls back on another's device unseen.
  echo "load-module module-null-sink sink_name=spare rate=48000"
  echo "set-default-sink spare"
  echo "set-default-source spare.monitor"
} >"$script"
mkdir -p -m 0700 "$dir/runtime" "$dir/home"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime"
unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
  --log-target=file:"$dir/daemon.log" -F "$script"
