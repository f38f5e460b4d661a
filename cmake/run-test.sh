#!/usr/bin/env bash
# Runs one test executable with a fresh, private HOME (and temporary folder) that is removed
# afterwards.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/maerlune-test-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
# Temporary files too: tests running side by side never count or clean each other's.
export TMPDIR="$home/tmp"
mkdir -m 0700 -p "$TMPDIR"
# No session bus but one a test starts for itself (dbus-run-session sets its own address):
# a test never reaches the desktop's bus and never has libdbus launch one that outlives it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"
# The sound library sees one null device: its plug-ins (jack, oss, pulse…), loaded again for
# every device list the settings window asks for, cost seconds under the sanitizer, and no test
# needs a sound card (the audio tests start PulseAudio daemons of their own).
printf 'pcm.null { type null }\npcm.!default pcm.null\nctl.!default { type hw card 0 }\n' >"$home/asound.conf"
export ALSA_CONFIG_PATH="$home/asound.conf"
# Under scripts/test.sh the waits grow with the machine's load as this test starts: one more time
# for each process waiting per core, up to six times.
if [ -n "${MAERLUNE_TEST_TIME_FACTOR_FROM_LOAD:-}" ]; then
  MAERLUNE_TEST_TIME_FACTOR=$(awk -v load="$(cut -d' ' -f1 /proc/loadavg)" -v cores="$(nproc)" \
    'BEGIN { f = 2 + int(load / cores); if (f > 6) f = 6; print f }')
  export MAERLUNE_TEST_TIME_FACTOR
fi
# QtTest ends a test function that runs longer than five minutes; on a machine busy enough that
# the test's own waits are scaled (MAERLUNE_TEST_TIME_FACTOR, see tests/Support/ScaledTimeouts.h),
# that limit grows with them, or a function whose waits all succeed is still cut off.
# A sanitizer build's slowness (MAERLUNE_TEST_SLOWDOWN, set by cmake/MaerluneTest.cmake) grows
# it too.
if [ -z "${QTEST_FUNCTION_TIMEOUT:-}" ]; then
  QTEST_FUNCTION_TIMEOUT=$(awk -v f="${MAERLUNE_TEST_TIME_FACTOR:-1}" -v s="${MAERLUNE_TEST_SLOWDOWN:-1}" \
    'BEGIN { if (f + 0 < 1) f = 1; if (f + 0 > 20) f = 20; if (s + 0 < 1) s = 1; if (s + 0 > 10) s = 10;
             printf "%d", 300000 * f * s }')
  export QTEST_FUNCTION_TIMEOUT
fi
# The home page's default start page lies on this machine (nothing listens there: the page
# shows its notice).
export MAERLUNE_DEFAULT_START_PAGE="http://127.0.0.1:9/start"
# The network watch (tools/NetworkWatch) keeps the test and every process it starts on this
# machine; an attempt to reach outside fails the test.
watch_log="$home/network-watch.log"
if [ -n "${MAERLUNE_NETWORK_WATCH:-}" ] && [ -f "$MAERLUNE_NETWORK_WATCH" ]; then
  export LD_PRELOAD="$MAERLUNE_NETWORK_WATCH${LD_PRELOAD:+:$LD_PRELOAD}"
  export MAERLUNE_NETWORK_WATCH_LOG="$watch_log"
  # In a sanitizer build the ASan runtime then comes after the watch in the list of loaded
  # libraries, and refuses to start unless told that this is meant. It is sound here: the
  # watch defines only connect, sendto, getaddrinfo and gethostbyname (no allocation or other
  # function the runtime must own), is built without the sanitizer, and hands each call on
  # to the next definition, the runtime's own. Processes without the runtime ignore the
  # option.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fi
"$@"
rc=$?
if [ -s "$watch_log" ]; then
  echo "network watch: the test tried to reach outside this machine:" >&2
  sort "$watch_log" | uniq -c | sed 's/^/  /' >&2
  [ "$rc" -eq 0 ] && rc=1
fi
exit "$rc"
