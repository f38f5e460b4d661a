#!/usr/bin/env bash
# Makes the built client known to the desktop for the current user: its menu entry, its icon
# and the hand-over of "mailto:" links (the entry names it as a handler; the default mail
# program is left as the user chose it). Idempotent.
# Usage: scripts/install-desktop.sh [program], by default <build folder>/bin/Maerlune.
set -euo pipefail
cd "$(dirname "$0")/.."

program="$(realpath -m "${1:-${MAERLUNE_BUILD_DIR:-build}/bin/Maerlune}")"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
applications="$data/applications"
icons="$data/icons/hicolor/scalable/apps"
mkdir -p "$applications" "$icons"

entry="$applications/maerlune.desktop"
sed "s|@PROGRAM@|$program|g" Application/maerlune.desktop.in > "$entry.tmp"
mv "$entry.tmp" "$entry"
cp libs/XIMSSManagement/src/Management/Utils/Gui/Resources/Images/Logos/maerlune.svg "$icons/maerlune.svg"

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry"
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$applications" || true
fi
