#!/usr/bin/env bash
# Several real client processes against one loopback test server, for walking a feature as
# two or three people would. Each client has its own profile (home folder, keyring, settings,
# databases), its own X display, its own PulseAudio daemon with a microphone and a speaker, and
# the test-pattern camera. The server keeps its state in a file and its certificate across
# restarts, so it can be stopped and started again while the clients run.
#
# Usage: scripts/walk/walk.sh COMMAND DIR [ARGS...]
#   start DIR NAME...           the server and one client per account NAME (alice, bob, carol); a
#                               NAME with a suffix after "+" (alice+laptop) is another device of
#                               the account before it, with a profile and display of its own
#   stop DIR                    everything started under DIR
#   server-stop DIR             the server only (its state stays in DIR/server/state.json)
#   server-start DIR            the server again, on the same port with the same certificate
#   client-stop DIR NAME        one client (kill -TERM; its profile stays)
#   client-start DIR NAME [ARG...]  that client again on its profile (ARGs go to the client)
#   env DIR NAME                prints the client's environment (DISPLAY, PULSE_SERVER, HOME) as
#                               shell assignments: eval "$(walk.sh env DIR bob)"
#   shot DIR NAME FILE.png      a screenshot of the client's display
#   fit DIR NAME                the client's main window moved to the corner and sized to the screen
#                               (the displays have no window manager)
#   xdo DIR NAME ARGS...        xdotool on the client's display
#   say DIR NAME TEXT...        espeak-ng speaks TEXT into the client's microphone
#   tone DIR NAME SECONDS [HZ]  a sine tone into the client's microphone
#   record DIR NAME SECONDS FILE.wav   what the client's speaker played for SECONDS
#   loudness FILE.wav           the RMS amplitude of a recording (sox), 0 for silence
#   server-url DIR              the server's address
# Beside it, for a call between two of its clients: gst-floor.sh (the plain GStreamer Opus/RTP
# floor between two clients' sound servers), mouth-to-ear.py (click latency from one client's
# microphone to the other's speaker, on one clock), spray.py (a hostile RTP sender on the call's
# host that counts what comes back) and fake-caller.py (a caller whose offer names an address of
# its choice).
# The programs come from ${MAERLUNE_BUILD_DIR:-build}/bin (built by the caller: Maerlune and
# XimssTestServer). DIR is made when missing; nothing outside it is touched. The server listens
# on 127.0.0.1 only; the clients run under the network watch and reach nothing else.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$(realpath -m "${MAERLUNE_BUILD_DIR:-$root/build}")"
fixture="${MAERLUNE_WALK_FIXTURE:-$root/tools/XimssTestServer/demo-fixture.json}"

die() {
  echo "walk.sh: $*" >&2
  exit 1
}

command="${1:-}"
[ -n "$command" ] || die "no command (see the usage at the top of this script)"
shift
[ "$command" = "loudness" ] && { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; exit 0; }
dir="${1:-}"
[ -n "$dir" ] || die "no folder"
shift
mkdir -p "$dir"
dir="$(realpath "$dir")"

password_of() { printf '%s-password' "$1"; }

# A process killed (kill -9) whose parent has not reaped it yet is a zombie: kill -0 still
# reaches it, but it runs no more and holds no port, so it is not alive.
alive() {
  [ -f "$1" ] || return 1
  local pid state
  pid="$(cat "$1")"
  kill -0 "$pid" 2>/dev/null || return 1
  state="$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)"
  [ "$state" != Z ]
}

wait_for() { # wait_for SECONDS COMMAND...: until the command succeeds
  local tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

make_certificates() { bash "$root/scripts/server-certificates.sh" "$dir/server"; }

server_start() {
  local s="$dir/server"
  alive "$s/pid" && return 0
  make_certificates
  local port
  if [ -f "$s/port" ]; then
    port="$(cat "$s/port")"
  else
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    echo "$port" >"$s/port"
  fi
  : >"$s/server.out"
  "$build_dir/bin/XimssTestServer" --tls --cert "$s/server.pem" --key "$s/server.key" --port "$port" \
    --data "$fixture" --state "$s/state.json" ${MAERLUNE_WALK_SERVER_ARGS:-} \
    >>"$s/server.out" 2>>"$s/server.log" &
  echo $! >"$s/pid"
  wait_for 30 grep -q "listening on" "$s/server.out" || die "the server did not start (see $s/server.log)"
}

server_stop() {
  local s="$dir/server"
  if alive "$s/pid"; then
    kill "$(cat "$s/pid")"
    wait_for 10 bash -c "! kill -0 $(cat "$s/pid") 2>/dev/null" || kill -9 "$(cat "$s/pid")" 2>/dev/null || true
  fi
  rm -f "$s/pid"
}

# One display number per client, from 120 up, remembered in its folder.
display_of() {
  local c="$dir/clients/$1"
  if [ ! -f "$c/display" ]; then
    local n=120
    while [ -e "/tmp/.X$n-lock" ] || grep -qx ":$n" "$dir"/clients/*/display 2>/dev/null; do n=$((n + 1)); done
    echo ":$n" >"$c/display"
  fi
  cat "$c/display"
}

client_env() { # the environment of client $1, one assignment a line
  local c="$dir/clients/$1"
  echo "DISPLAY=$(display_of "$1")"
  echo "PULSE_SERVER=unix:$c/pulse/native"
  echo "HOME=$c/home"
  echo "XDG_CONFIG_HOME=$c/home/.config"
  echo "XDG_DATA_HOME=$c/home/.local/share"
  echo "XDG_CACHE_HOME=$c/home/.cache"
  echo "XDG_RUNTIME_DIR=$c/runtime"
  echo "TMPDIR=$c/tmp"
  echo "MAERLUNE_TEST_CAMERA=1"
  echo "LD_PRELOAD=$build_dir/tools/NetworkWatch/libmaerlune_netwatch.so"
  echo "MAERLUNE_NETWORK_WATCH_LOG=$c/network-watch.log"
}

# A daemon of the client's own: sink "speaker" (default) and "mic" (its monitor the default source).
# A null sink that nothing plays into renders in blocks of two seconds, so a capture that starts on
# its monitor hears nothing until the next block (up to two seconds: the start of what "say" speaks
# into a call that has just begun, or of what "record" hears, was lost). Silence looped into each
# sink at 20 ms keeps both rendering in short blocks, like a live microphone and a speaker; what
# "say", "tone" and the client play is mixed in unchanged.
pulse_start() {
  local c="$dir/clients/$1" p="$dir/clients/$1/pulse"
  alive "$p/pid" && return 0
  mkdir -p -m 700 "$p" "$p/runtime" "$p/home"
  cat >"$p/daemon.pa" <<PA
load-module module-native-protocol-unix socket=$p/native auth-anonymous=1
load-module module-null-sink sink_name=speaker rate=48000 sink_properties=device.description=Speaker
load-module module-null-sink sink_name=mic rate=48000 sink_properties=device.description=Microphone
load-module module-null-source source_name=room rate=48000 description='Silence into the microphone'
load-module module-loopback source=room sink=mic latency_msec=20 source_dont_move=true sink_dont_move=true
load-module module-null-source source_name=line rate=48000 description='Silence into the speaker'
load-module module-loopback source=line sink=speaker latency_msec=20 source_dont_move=true sink_dont_move=true
set-default-sink speaker
set-default-source mic.monitor
PA
  (
    export HOME="$p/home" XDG_RUNTIME_DIR="$p/runtime" PULSE_RUNTIME_PATH="$p/runtime"
    unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
    exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
      --log-target=file:"$p/daemon.log" -F "$p/daemon.pa"
  ) &
  echo $! >"$p/pid"
  wait_for 20 test -S "$p/native" || die "PulseAudio for $1 did not start (see $p/daemon.log)"
  # A module that did not load leaves the daemon running with idle sinks: say so rather than walk with them.
  wait_for 10 bash -c "[ \$(PULSE_SERVER=unix:$p/native pactl list short modules 2>/dev/null | grep -c module-loopback) = 2 ]" \
    || die "the silence loops of PulseAudio for $1 did not load (see $p/daemon.log)"
  : "$c"
}

xvfb_start() {
  local c="$dir/clients/$1"
  alive "$c/xvfb.pid" && return 0
  local display
  display="$(display_of "$1")"
  Xvfb "$display" -screen 0 "${MAERLUNE_WALK_SCREEN:-1400x900x24}" -nolisten tcp >"$c/xvfb.log" 2>&1 &
  echo $! >"$c/xvfb.pid"
  wait_for 20 env DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 || die "Xvfb $display did not start"
}

client_start() {
  local name="$1"
  shift
  local c="$dir/clients/$name"
  mkdir -p -m 700 "$c" "$c/home" "$c/runtime" "$c/tmp"
  alive "$c/pid" && return 0
  xvfb_start "$name"
  pulse_start "$name"
  local port
  port="$(cat "$dir/server/port")"
  # The walk's program folder (one for all its clients, made anew from the build at each start):
  # the client with the deployment settings of this walk's server.
  bash "$root/scripts/demo-program.sh" "$build_dir/bin" "$dir/program" "https://127.0.0.1:$port"
  (
    umask 077
    printf '{ "host": "127.0.0.1", "port": %s, "login": "%s", "password": "%s",\n  "caCertificate": "%s" }\n' \
      "$port" "${name%%+*}" "$(password_of "${name%%+*}")" "$dir/server/ca.pem" >"$c/demo.json"
  )
  (
    while IFS= read -r line; do export "${line?}"; done < <(client_env "$name")
    cd "$c"
    export MAERLUNE_CLIENT_PID_FILE="$c/client.pid"
    exec bash "$root/cmake/run-with-secret-service.sh" "$dir/program/Maerlune" --demo "$c/demo.json" "$@" \
      >>"$c/client.out" 2>&1
  ) &
  echo $! >"$c/pid"
}

client_stop() {
  local c="$dir/clients/$1"
  # The client by the process id its wrapper wrote; the wrapper then ends the client's keyring
  # daemon and session bus and goes itself.
  if alive "$c/client.pid"; then
    kill -TERM "$(cat "$c/client.pid")" 2>/dev/null || true
    wait_for 20 bash -c "! kill -0 $(cat "$c/client.pid") 2>/dev/null" \
      || kill -KILL "$(cat "$c/client.pid")" 2>/dev/null || true
  fi
  if alive "$c/pid"; then
    wait_for 10 bash -c "! kill -0 $(cat "$c/pid") 2>/dev/null" || kill -TERM "$(cat "$c/pid")" 2>/dev/null || true
  fi
  rm -f "$c/pid" "$c/client.pid"
}

stop_all() {
  local c
  for c in "$dir"/clients/*/; do
    [ -d "$c" ] || continue
    local name
    name="$(basename "$c")"
    client_stop "$name"
    for pidfile in "$c/pulse/pid" "$c/xvfb.pid"; do
      alive "$pidfile" && kill "$(cat "$pidfile")" 2>/dev/null || true
      rm -f "$pidfile"
    done
  done
  server_stop
}

on_client() { # on_client NAME COMMAND...: with the client's display and sound server
  local name="$1"
  shift
  (
    while IFS= read -r line; do export "${line?}"; done < <(client_env "$name")
    unset LD_PRELOAD
    "$@"
  )
}

case "$command" in
start)
  [ $# -gt 0 ] || die "start needs account names"
  server_start
  for name in "$@"; do client_start "$name"; done
  echo "server $(sed -n 's/^XimssTestServer listening on //p' "$dir/server/server.out" | tail -1)"
  for name in "$@"; do echo "$name on display $(display_of "$name")"; done
  ;;
stop) stop_all ;;
server-stop) server_stop ;;
server-start) server_start ;;
server-url) sed -n 's/^XimssTestServer listening on //p' "$dir/server/server.out" | tail -1 ;;
client-stop) client_stop "$1" ;;
client-start)
  name="$1"
  shift
  client_start "$name" "$@"
  ;;
env) client_env "$1" | sed 's/^/export /' ;;
shot) on_client "$1" import -window root "$2" ;;
fit)
  on_client "$1" bash -c 'for w in $(xdotool search --onlyvisible --name "Maerlune"); do
      xdotool windowmove "$w" 0 0 windowsize "$w" 100% 100%; done'
  ;;
xdo)
  name="$1"
  shift
  on_client "$name" xdotool "$@"
  ;;
say)
  name="$1"
  shift
  on_client "$name" bash -c 'espeak-ng --stdout "$*" | paplay --device=mic' speak "$*"
  ;;
tone) on_client "$1" bash -c "sox -n -r 48000 -c 1 -b 16 -t wav - synth $2 sine ${3:-440} vol 0.5 | paplay --device=mic" ;;
record)
  on_client "$1" bash -c "timeout $2 parec --device=speaker.monitor --file-format=wav '$3' || true"
  ;;
*) die "unknown command $command" ;;
esac
