#!/usr/bin/env bash
# Usage: network_watch_selftest.sh <cmake/run-test.sh>
set -u
wrapper="$1"
failures=0
expect() {
  local want="$1"; shift
  local out rc
  out=$(bash "$wrapper" "$@" 2>&1); rc=$?
  if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then echo "FAIL: '$*' should pass (rc $rc): $out"; failures=$((failures + 1)); fi
  if [ "$want" = fail ] && [ "$rc" -eq 0 ]; then echo "FAIL: '$*' should be stopped: $out"; failures=$((failures + 1)); fi
  if [ "$want" = fail ] && ! grep -q "network watch" <<<"$out"; then echo "FAIL: '$*' gave no report: $out"; failures=$((failures + 1)); fi
}
# A listener on this machine and a connection to it through the watch.
ready=$(mktemp -u)
python3 -c "
import socket, os
s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(1)
open('$ready.tmp', 'w').write(str(s.getsockname()[1])); os.rename('$ready.tmp', '$ready')
s.settimeout(30); c, _ = s.accept(); c.close()" &
listener=$!
for _ in $(seq 100); do [ -f "$ready" ] && break; sleep 0.1; done
port=$(cat "$ready"); rm -f "$ready"
expect pass bash -c "exec 3<>/dev/tcp/127.0.0.1/$port"
wait "$listener"
expect pass getent ahosts localhost
# An outside address (TEST-NET-1, never routed) and an outside name.
expect fail bash -c 'exec 3<>/dev/tcp/192.0.2.1/80'
expect fail getent ahosts news.maerlune.org
# Reserved names are answered "unknown" quietly.
expect pass bash -c '! getent ahosts mail.example.test'
[ "$failures" -eq 0 ] && echo "network watch: all cases behave"
exit "$failures"
