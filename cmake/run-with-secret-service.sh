#!/usr/bin/env bash
# Runs a command on a session bus of its own with a Secret Service of its own: an unlocked
# gnome-keyring whose keyrings lie under $HOME (the test's private home, see run-test.sh).
# No test reaches a user's keyring. The command sees MAERLUNE_PRIVATE_SECRET_SERVICE=1.
set -u
exec dbus-run-session -- bash -c '
    export XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p "$XDG_DATA_HOME"
    if ! keyring=$(printf "maerlune-test" | gnome-keyring-daemon --unlock --components=secrets); then
        echo "cannot start gnome-keyring-daemon" >&2
        exit 1
    fi
    eval "$keyring"
    export MAERLUNE_PRIVATE_SECRET_SERVICE=1
    "$@"' run-with-secret-service "$@"
