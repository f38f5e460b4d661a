#!/usr/bin/env bash
# Usage: demo_client_selftest.sh <scripts/demo-client.sh>
# The demo's server is stopped only once the client has ended when a signal to the demo's
# process group ends it: a client that takes a while to end (as the real one does while it
# ends its server session) still has its server until then.
set -u
demo_client="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
failures=0

# Ctrl+C and kill of the process group; the client ends on both in order (it has no handler of
# SIGHUP, a closed terminal, and ends on it at once).
for signal in TERM INT; do
  order="$work/order-$signal"
  : >"$order"
  # As scripts/run.sh runs the client, in a process group of its own, and stops its server
  # when it exits.
  setsid bash -c '
    trap "echo \"server stopped\" >>\"\$3\"" EXIT
    for s in TERM INT HUP; do trap : "$s"; done
    bash "$1" python3 "$2" "$3"' run "$demo_client" "$here/fake_client.py" "$order" </dev/null &
  group=$!
  for _ in $(seq 300); do
    grep -q "client started" "$order" && break
    sleep 0.1
  done
  kill -"$signal" -- -"$group"
  for _ in $(seq 300); do
    grep -q "server stopped" "$order" && break
    sleep 0.1
  done
  wait "$group" 2>/dev/null
  expected=$'client started\nclient ended\nserver stopped'
  got="$(cat "$order")"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: SIG$signal: the order was"
    echo "$got" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "demo client self-test passed"
exit "$failures"
