#!/usr/bin/env bash
# Runs the demo client on a session bus and a keyring of its own
# (cmake/run-with-secret-service.sh) and returns only once the client itself has ended, with
# the session's exit status. scripts/run.sh stops the demo server after it.
#
# Usage: scripts/demo-client.sh client [arguments...]
#
# The session's own processes may end before the client: dbus-run-session ends at once on
# SIGTERM and SIGHUP, while the client, which got the same signal through the process group,
# is still ending its server session in order. A server stopped then takes the connection
# away from its last poll and requests, which end as failed connections. So this script
# survives those signals (as must the shell that runs it) and waits for the client's own
# process. A signal is not handed on: the ways of ending the demo (Ctrl+C, a closed terminal,
# kill of the process group) reach the client themselves, and a second quit signal would ask
# it to keep its unsaved work a second time.
set -u
cd "$(dirname "$0")/.."

pid_file="$(mktemp "${TMPDIR:-/tmp}/maerlune-demo-client.XXXXXX")"
trap 'rm -f "$pid_file"' EXIT
for signal in TERM INT HUP; do
  trap : "$signal"
done

# A caught signal interrupts the wait; the session is waited for until it has really ended.
MAERLUNE_CLIENT_PID_FILE="$pid_file" bash cmake/run-with-secret-service.sh "$@" <&0 &
session=$!
wait "$session"
status=$?
while kill -0 "$session" 2>/dev/null; do
  wait "$session"
  status=$?
done

# The client is not this script's child: it is waited for by its process id (an ended one
# not yet reaped by its parent counts as ended).
running() {
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}
client="$(cat "$pid_file" 2>/dev/null)"
if [ -n "$client" ]; then
  while running "$client"; do
    sleep 0.1
  done
fi
exit "$status"
