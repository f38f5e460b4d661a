#!/usr/bin/env bash
# Makes the demo's own program folder: the client and the companion tool as they are built (hard
# links, or copies where none can be made), the other files of the build's program folder linked
# beside them, and the deployment's "settings.ini" that names the demo server's update directory
# and the demo domain's support mailbox. Both programs read "settings.ini" from their own folder
# (a symbolic link would lead the tool back to the build's folder), so the demo needs a folder of
# its own: the build's stays without one, and each demo names its own server's port.
#
# Usage: scripts/demo-program.sh BUILD_PROGRAM_FOLDER DEMO_PROGRAM_FOLDER SERVER_URL
#   SERVER_URL  the test server's address, e.g. https://127.0.0.1:4433
set -euo pipefail
from="$(realpath "$1")"
to="$(realpath -m "$2")"
server="${3%/}"

mkdir -p "$to"
for program in Maerlune TolvaneRunner; do
  [ -e "$from/$program" ] || continue
  ln -f "$from/$program" "$to/$program" 2>/dev/null || cp -f "$from/$program" "$to/$program"
done
for entry in "$from"/*; do
  name="$(basename "$entry")"
  case "$name" in
  Maerlune | TolvaneRunner | settings.ini | logs) ;;
  *) ln -sfn "$entry" "$to/$name" ;;
  esac
done
# The demo domain's update directory (a skin folder of the test server): its version file
# holds the program's own version, so the check at start finds the program current. The
# companion tool mails the demo's reports to the demo domain's support mailbox (sign in as
# "support" / "support-password" to read them), never to the real support address.
cat >"$to/settings.ini" <<INI
[Updater]
UpdateServerUrl=$server/SkinFiles/example.test/Maerlune/updates/
UpdateVersionUrl=version.txt

[Logs]
LogsUploadEmail=support@example.test
INI
