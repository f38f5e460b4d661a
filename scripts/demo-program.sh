#!/usr/bin/env bash
# Makes the demo's own program folder: the client as it is built (a hard link, or a copy where
# none can be made), the other files of the build's program folder linked beside it, and the
# deployment's "settings.ini" that names the demo server's update directory. The client reads
# "settings.ini" from its own folder, so the demo needs a folder of its own: the build's stays
# without one, and each demo names its own server's port.
#
# Usage: scripts/demo-program.sh BUILD_PROGRAM_FOLDER DEMO_PROGRAM_FOLDER SERVER_URL
#   SERVER_URL  the test server's address, e.g. https://127.0.0.1:4433
set -euo pipefail
from="$(realpath "$1")"
to="$(realpath -m "$2")"
server="${3%/}"

mkdir -p "$to"
ln -f "$from/Maerlune" "$to/Maerlune" 2>/dev/null || cp -f "$from/Maerlune" "$to/Maerlune"
for entry in "$from"/*; do
  name="$(basename "$entry")"
  case "$name" in
  Maerlune | settings.ini | logs) ;;
  *) ln -sfn "$entry" "$to/$name" ;;
  esac
done
# The demo domain's update directory (a skin folder of the test server): its version file
# holds the program's own version, so the check at start finds the program current.
cat >"$to/settings.ini" <<INI
[Updater]
UpdateServerUrl=$server/SkinFiles/example.test/Maerlune/updates/
UpdateVersionUrl=version.txt
INI
