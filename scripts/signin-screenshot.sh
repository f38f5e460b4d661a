#!/usr/bin/env bash
# Builds the widget gallery and saves pictures of the sign-in dialog (each of its pages)
# and of the notification window, in the light and the dark theme, on a virtual X display.
# Usage: scripts/signin-screenshot.sh
# Build folder: $MAERLUNE_BUILD_DIR (default build-widgets); pictures go to its gallery/
# folder: light-signin.png and dark-signin.png.
set -euo pipefail

MAERLUNE_JOBS="${MAERLUNE_JOBS:-2}" MAERLUNE_SCREEN="${MAERLUNE_SCREEN:-1920x1080x24}" \
  exec "$(dirname "$0")/gallery-screenshot.sh" signin
