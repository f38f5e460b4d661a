#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each of them.
# Usage: scripts/fuzz.sh [seconds per target, default 600] [target...]
#        scripts/fuzz.sh --ci [target...]   (CI's short run: one pass over each target's
#        committed inputs, then 10 seconds of fuzzing; MAERLUNE_FUZZ_CI_SECONDS changes that)
# Targets: xml incoming text date http sanitizer linkify mailto eml ical vtodo event vcard
# rule chat chatrender listing sdp callevents rtp vp8depack rtcp jitter (default: all).
# Build folder: build-fuzz/ (or $MAERLUNE_FUZZ_BUILD_DIR). New inputs that
# raise coverage go to build-fuzz/fuzz-corpus/<target>/; a crash leaves its
# input in build-fuzz/fuzz-findings/<target>/ and the script fails. Commit the
# crashing input under tests/fuzz/reproducers/<target>/ with the fix, and
# minimised new seeds under tests/fuzz/corpus/<target>/ when they are worth it.
set -euo pipefail
cd "$(dirname "$0")/.."

ci=false
if [ "${1:-}" = "--ci" ]; then
  ci=true
  seconds="${MAERLUNE_FUZZ_CI_SECONDS:-10}"
  shift
else
  seconds="${1:-600}"
  shift || true
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(xml incoming text date http sanitizer linkify mailto eml ical vtodo event vcard
  rule chat chatrender listing sdp callevents rtp vp8depack rtcp jitter)

bash scripts/install-deps.sh --fuzz
bash scripts/install-fonts.sh

build_dir="${MAERLUNE_FUZZ_BUILD_DIR:-build-fuzz}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/maerlune-ccache}"
if [ ! -f "$build_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMAERLUNE_FUZZ=ON -DMAERLUNE_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build_dir" -j "${MAERLUNE_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/fuzz-corpus/$target"
  findings="$build_dir/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus")
  for folder in "tests/fuzz/corpus/$target" "tests/fuzz/reproducers/$target"; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  if $ci; then
    # The committed inputs once each, without a new corpus entry.
    echo "== $target: committed inputs"
    if ! "$build_dir/tests/fuzz/fuzz_$target" -runs=0 -timeout=25 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" "${inputs[@]:1}" 2>"$build_dir/fuzz-$target-inputs.log"; then
      echo "   FINDING: see $build_dir/fuzz-$target-inputs.log and $findings/"
      status=1
      continue
    fi
  fi
  echo "== $target: $seconds s"
  if ! "$build_dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
      -max_len=262144 -print_final_stats=1 -artifact_prefix="$findings/" \
      "${inputs[@]}" 2>"$build_dir/fuzz-$target.log"; then
    echo "   FINDING: see $build_dir/fuzz-$target.log and $findings/"
    status=1
  fi
  # The closing lines: runs, coverage (cov), features (ft), corpus size.
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$build_dir/fuzz-$target.log" | tail -2 | sed 's/^/   /'
done
exit $status
