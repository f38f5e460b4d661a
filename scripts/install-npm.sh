#!/usr/bin/env bash
# Installs the npm registry's client when the machine has none: it fetches the icon font
# (scripts/install-fonts.sh) and the tests' sample PST archive (scripts/fetch-testdata.sh).
# Debian's package only where no npm is there at all: a machine with Node.js from elsewhere has
# its own npm, and Debian's package conflicts with that Node.js.
set -euo pipefail
command -v npm >/dev/null 2>&1 && exit 0
echo "Installing: npm"
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq </dev/null
$SUDO apt-get install -y -qq --no-install-recommends npm </dev/null
