#!/usr/bin/env bash
# The try-it command: installs what is missing, builds the programs (not the tests), makes the
# client known to the desktop, starts the loopback test server with a demo mailbox for alice
# and bob, and starts the client signed in to it as alice.
#
# Usage: scripts/run.sh [--no-demo | --fresh] [client arguments...]
#   --no-demo   the client with your own profile and the ordinary sign-in, no test server
#   --fresh     the demo from the start: its profile and its server's mailboxes made anew
#   arguments   go to the client; while a demo runs, "scripts/run.sh mailto:bob@example.test"
#               hands the link to the running demo client.
#
# The demo keeps its own profile (a separate home folder under <build>/demo/) so that it never
# touches your accounts. The profile and the demo server's state (its mailboxes, chats and
# files, its port and its certificate authority) stay from one run to the next, so settings,
# the theme, the language and the modules chosen in one run are there in the next; --fresh
# throws them away. The client trusts the test server's own certificate authority for that
# server's address and port only. Ending the client (Exit in the profile panel, or Ctrl+C
# here) ends the server too.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=true
fresh=false
if [ "${1:-}" = "--no-demo" ]; then
  demo=false
  shift
elif [ "${1:-}" = "--fresh" ]; then
  fresh=true
  shift
fi
build_dir="${MAERLUNE_BUILD_DIR:-build}"
demo_dir="$(realpath -m "$build_dir/demo")"
client="$build_dir/bin/Maerlune"

# The demo's own profile: home, settings, data and cache folders of its own.
demo_env=(env HOME="$demo_dir/home" XDG_CONFIG_HOME="$demo_dir/home/.config"
  XDG_DATA_HOME="$demo_dir/home/.local/share" XDG_CACHE_HOME="$demo_dir/home/.cache")
# The test-pattern camera, for machines without a camera (the settings' camera test, calls).
demo_env+=(MAERLUNE_TEST_CAMERA="${MAERLUNE_TEST_CAMERA:-1}")

# The demo runs under the network watch (tools/NetworkWatch): it reaches nothing outside this
# machine, and what it tried is written to network-watch.log in its folder.
watch="$(realpath -m "$build_dir/tools/NetworkWatch/libmaerlune_netwatch.so")"
demo_env+=(LD_PRELOAD="$watch${LD_PRELOAD:+:$LD_PRELOAD}" MAERLUNE_NETWORK_WATCH_LOG="$demo_dir/network-watch.log")

# A demo already running takes the arguments over (the client hands them to its running
# instance); nothing is built or started again.
if $demo && [ -f "$demo_dir/server.pid" ] && kill -0 "$(cat "$demo_dir/server.pid")" 2>/dev/null \
  && [ -x "$demo_dir/program/Maerlune" ]; then
  exec "${demo_env[@]}" "$demo_dir/program/Maerlune" "$@"
fi

bash scripts/install-deps.sh
MAERLUNE_TARGETS="Maerlune XimssTestServer TolvaneRunner maerlune_netwatch" bash scripts/build.sh
bash scripts/install-desktop.sh "$client"

if ! $demo; then
  exec "$client" "$@"
fi

# A profile of an older layout (made new at every start, without a server of its own) is made
# anew once.
if $fresh || [ ! -f "$demo_dir/kept-profile" ]; then
  rm -rf "$demo_dir"
fi
server_dir="$demo_dir/server"
server=""
stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$demo_dir/server.pid"
}
trap stop_server EXIT

# Starts the demo server on the profile's state; sets url, or fails (the server's log says why).
start_server() {
  mkdir -p "$demo_dir/home"
  chmod 700 "$demo_dir" "$demo_dir/home"
  touch "$demo_dir/kept-profile"
  bash scripts/server-certificates.sh "$server_dir" 3650
  # The server keeps its port, so the account stored in the profile finds it again.
  if [ ! -f "$server_dir/port" ]; then
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' >"$server_dir/port"
  fi
  port="$(cat "$server_dir/port")"
  : >"$demo_dir/server.out"
  # In a session of its own, so that Ctrl+C here reaches the client alone: the client ends
  # first (its session with the server still answered), then the server with it.
  setsid "$build_dir/bin/XimssTestServer" --tls --cert "$server_dir/server.pem" --key "$server_dir/server.key" \
    --port "$port" --data tools/XimssTestServer/demo-fixture.json --state "$server_dir/state.json" \
    >"$demo_dir/server.out" 2>"$demo_dir/server.log" &
  server=$!
  echo "$server" >"$demo_dir/server.pid"
  # The server prints its address once it listens.
  url=""
  for _ in $(seq 1 300); do
    url="$(sed -n 's/^XimssTestServer listening on //p' "$demo_dir/server.out")"
    [ -n "$url" ] && return 0
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

if ! start_server; then
  if grep -q "not a state file of this server" "$demo_dir/server.log" 2>/dev/null; then
    # A state kept by an older test server: the demo starts from the beginning again.
    echo "The demo's kept state is of an older test server: the demo starts anew." >&2
    stop_server
    rm -rf "$demo_dir"
    start_server || true
  fi
fi
if [ -z "$url" ]; then
  echo "The test server did not start:" >&2
  cat "$demo_dir/server.log" >&2
  echo "(Port $port may be taken by another program: scripts/run.sh --fresh starts a new demo.)" >&2
  exit 1
fi
ca="$server_dir/ca.pem"
port="${url##*:}"
port="${port%%/*}"

# The demo's program folder: the client with the deployment settings of the demo server.
bash scripts/demo-program.sh "$build_dir/bin" "$demo_dir/program" "$url"

umask 077
cat >"$demo_dir/demo.json" <<JSON
{ "host": "127.0.0.1", "port": $port, "login": "alice", "password": "alice-password",
  "caCertificate": "$ca" }
JSON

echo "Demo server on $url; the client signs in as alice (password alice-password)."
echo "bob (password bob-password) can be added as a second account."
set +e
# The server is stopped only once the client has ended: a signal that ends the demo (Ctrl+C,
# a closed terminal, kill of the process group) reaches the client too, and this shell waits
# for it instead of stopping the server under the client's last requests.
for signal in TERM INT HUP; do
  trap : "$signal"
done
# The demo keeps its accounts' passwords and sessions in a keyring of its own, on a session bus
# of its own, under its home (thrown away with the profile): nothing reaches your keyring.
"${demo_env[@]}" bash scripts/demo-client.sh "$demo_dir/program/Maerlune" --demo "$demo_dir/demo.json" "$@"
status=$?
set -e
if [ -s "$demo_dir/network-watch.log" ]; then
  echo "The demo tried to reach outside this machine (refused):" >&2
  sort "$demo_dir/network-watch.log" | uniq -c >&2
fi
exit "$status"
