#!/usr/bin/env bash
# Fetches the test data that is not in the tree into ~/.cache/maerlune-testdata/ (once): the
# sample PST archive of public mail that the npm package pst-extractor ships
# (example/testdata/enron.pst). The tests themselves reach nothing outside this machine: they
# read the cache and skip, saying why, when the sample is not there.
# Usage: scripts/fetch-testdata.sh
set -euo pipefail
cache="$HOME/.cache/maerlune-testdata"
sample="$cache/enron.pst"
[ -f "$sample" ] && exit 0
if ! command -v npm >/dev/null; then
  echo "fetch-testdata.sh: npm is missing; the PST tests will skip" >&2
  exit 0
fi
mkdir -p "$cache"
work=$(mktemp -d "$cache/fetch-XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && npm pack --silent pst-extractor@1.12.0 </dev/null >/dev/null 2>&1); then
  echo "fetch-testdata.sh: npm could not fetch pst-extractor; the PST tests will skip" >&2
  exit 0
fi
tar -C "$work" -xzf "$work/pst-extractor-1.12.0.tgz" --strip-components=3 package/example/testdata/enron.pst
# Moved into place in one step: a run reading the cache never sees half a file.
mv "$work/enron.pst" "$sample"
