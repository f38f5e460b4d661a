#!/usr/bin/env bash
# Installs what is missing, builds and starts the client. Arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/bin/Maerlune "$@"
