#!/usr/bin/env bash
# Usage: network_watch_selftest.sh <cmake/run-test.sh> <netwatch_probe>
set -u
wrapper="$1"
probe="$2"
failures=0
# expect pass|fail [--says TEXT] command...: the run passes, or is stopped with the watch's
# report; its output (the command's and the report) holds TEXT.
expect() {
  local want="$1"; shift
  local says=""
  if [ "$1" = --says ]; then says="$2"; shift 2; fi
  local out rc
  out=$(bash "$wrapper" "$@" 2>&1); rc=$?
  if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then echo "FAIL: '$*' should pass (rc $rc): $out"; failures=$((failures + 1)); fi
  if [ "$want" = fail ] && [ "$rc" -eq 0 ]; then echo "FAIL: '$*' should be stopped: $out"; failures=$((failures + 1)); fi
  if [ "$want" = fail ] && ! grep -q "network watch" <<<"$out"; then echo "FAIL: '$*' gave no report: $out"; failures=$((failures + 1)); fi
  if [ -n "$says" ] && ! grep -qF -- "$says" <<<"$out"; then echo "FAIL: '$*' should say '$says': $out"; failures=$((failures + 1)); fi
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
# Datagrams as Qt sends them (sendmsg) and as batches (sendmmsg): to loopback they go, to an
# outside address they are refused and written down; a batch goes up to its first outside
# address.
expect pass "$probe" sendmsg 127.0.0.1
expect pass "$probe" sendmmsg 127.0.0.1 127.0.0.2
expect fail --says "datagram refused: 192.0.2.1" "$probe" sendmsg 192.0.2.1
expect fail --says "datagram refused: 192.0.2.7" "$probe" sendmmsg 192.0.2.7 127.0.0.1
expect fail --says "sent 1 of 2" "$probe" sendmmsg 127.0.0.1 198.51.100.1
# Names of this machine are answered by the watch (both loopback addresses, the service's port
# kept); an outside name is refused and written down.
expect pass --says "127.0.0.1 port 80" "$probe" lookup ssrf.localhost
expect pass --says "::1 port 80" "$probe" lookup deep.name.localhost
expect pass --says "127.0.0.1 port 80" "$probe" lookup LOCALHOST
expect fail --says "name lookup refused: news.maerlune.org" "$probe" lookup news.maerlune.org
expect pass --says "127.0.0.1 named ssrf.localhost" "$probe" lookup_r ssrf.localhost
expect pass --says "::1 named v6.localhost" "$probe" lookup6 v6.localhost
expect fail --says "name lookup refused: mail.maerlune.org" "$probe" lookup_r mail.maerlune.org
expect fail --says "name lookup refused: www.maerlune.org" "$probe" lookup6 www.maerlune.org
# Reserved names are answered "unknown" quietly.
expect pass bash -c '! getent ahosts mail.example.test'
[ "$failures" -eq 0 ] && echo "network watch: all cases behave"
exit "$failures"
