#!/usr/bin/env bash
# Runs a command on a session bus of its own whose Secret Service takes every call and never
# answers. Usage: run-with-silent-secret-service.sh <silent service program> <command...>
set -u
service="$1"
shift
exec dbus-run-session -- bash -c '
    service="$1"
    shift
    coproc SILENT { exec "$service"; }
    if ! read -r -t 30 line <&"${SILENT[0]}" || [ "$line" != ready ]; then
        echo "the silent secret service did not start" >&2
        exit 1
    fi
    "$@"
    status=$?
    kill "$SILENT_PID" 2>/dev/null
    exit $status' run-with-silent-secret-service "$service" "$@"
