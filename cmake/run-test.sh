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
"$@"
