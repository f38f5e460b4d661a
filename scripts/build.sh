#!/usr/bin/env bash
# Configures and builds the tree. Usage: scripts/build.sh [--sanitize|--tsan] [extra cmake args...]
# Build folder: build/ (build-asan/ with --sanitize, build-tsan/ with --tsan), or $MAERLUNE_BUILD_DIR.
# $MAERLUNE_TARGETS: the targets to build, separated by blanks (default: everything).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
tsan=OFF
if [ "${1:-}" = "--sanitize" ]; then sanitize=ON; shift; fi
if [ "${1:-}" = "--tsan" ]; then tsan=ON; shift; fi
default_dir=build
[ "$sanitize" = ON ] && default_dir=build-asan
[ "$tsan" = ON ] && default_dir=build-tsan
build_dir="${MAERLUNE_BUILD_DIR:-$default_dir}"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/maerlune-ccache}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
jobs="${MAERLUNE_JOBS:-$(nproc)}"

# The icon font is embedded at build time; fetch it when it is missing.
bash scripts/install-fonts.sh

# CI builds with warnings as errors.
werror=OFF
[ "${CI:-}" = true ] && werror=ON

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DMAERLUNE_SANITIZE="$sanitize" -DMAERLUNE_TSAN="$tsan" \
    -DMAERLUNE_WERROR="$werror" "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build_dir" "$@"
fi
targets=()
for target in ${MAERLUNE_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build_dir" -j "$jobs" "${targets[@]}"
