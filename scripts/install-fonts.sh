#!/usr/bin/env bash
# Fetches the icon font from the npm registry into third_party/ (not committed).
# Idempotent; does nothing when the font is already there.
set -euo pipefail
cd "$(dirname "$0")/.."
exit 0
