#!/usr/bin/env bash
# Runs a command on a session bus of its own with a Secret Service of its own: an unlocked
# gnome-keyring whose keyrings lie under $HOME (the test's private home, see run-test.sh).
# No test reaches a user's keyring. The command sees MAERLUNE_PRIVATE_SECRET_SERVICE=1.
# The keyring daemon this starts is ended with the command (one still starting when the bus
# went would outlive it).
set -u
exec dbus-run-session -- bash -c '
    export XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p "$XDG_DATA_HOME"
    if ! keyring=$(printf "maerlune-test" | gnome-keyring-daemon --unlock --components=secrets); then
        echo "cannot start gnome-keyring-daemon" >&2
        exit 1
    fi
    eval "$keyring"
    owner() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null \
            | awk "/uint32/ { print \$2 }"
    }
    # The service answers before the command starts (the daemon may still be registering).
    for _ in $(seq 100); do
        daemon=$(owner)
        [ -n "$daemon" ] && break
        sleep 0.02
    done
    export MAERLUNE_PRIVATE_SECRET_SERVICE=1
    # The command runs as a child that this shell waits for, so that a signal ending the shell
    # is handed on to the command first and the keyring daemon is still ended after it (a
    # signal that ended the shell at once left the daemon and the bus behind). The command
    # keeps this standard input. MAERLUNE_CLIENT_PID_FILE, when set, names a file that gets
    # the command'"'"'s process id (the walk ends a client by it).
    "$@" <&0 &
    child=$!
    [ -n "${MAERLUNE_CLIENT_PID_FILE:-}" ] && echo "$child" >"$MAERLUNE_CLIENT_PID_FILE"
    for signal in TERM INT HUP; do
        trap "kill -$signal $child 2>/dev/null" "$signal"
    done
    wait "$child"
    status=$?
    while kill -0 "$child" 2>/dev/null; do
        wait "$child"
        status=$?
    done
    [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
    exit $status' run-with-secret-service "$@"
