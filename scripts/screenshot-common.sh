# Shared start of the screenshot scripts; sourced, not run.
# prepare_screenshots TARGET NAME: checks for xvfb-run, configures the build folder
# ($MAERLUNE_BUILD_DIR, default build) when needed, builds TARGET with $MAERLUNE_JOBS jobs
# (default 2), and sets build_dir, out (its screenshots/NAME folder, created) and home (a
# private home folder, removed on exit).
prepare_screenshots() {
  build_dir="${MAERLUNE_BUILD_DIR:-build}"
  local jobs="${MAERLUNE_JOBS:-2}"
  out="$(realpath -m "$build_dir")/screenshots/$2"
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
  fi
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja
  fi
  cmake --build "$build_dir" -j "$jobs" --target "$1"
  mkdir -p "$out"
  home=$(mktemp -d "${TMPDIR:-/tmp}/$2-home.XXXXXX")
  trap 'rm -rf "$home"' EXIT
}
