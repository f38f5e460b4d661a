#!/usr/bin/env bash
# Fetches the icon font from the npm registry into third_party/ (not committed).
# Idempotent; does nothing when the font is already there.
#
# The build embeds the free edition of Font Awesome 6.5.1 (Solid and Regular);
# CMake reads the files from third_party/fontawesome-free-6.5.1/.
set -euo pipefail
cd "$(dirname "$0")/.."

package="@fortawesome/fontawesome-free"
version="6.5.1"
dest="third_party/fontawesome-free-${version}"
wanted=(webfonts/fa-solid-900.ttf webfonts/fa-regular-400.ttf metadata/icon-families.json LICENSE.txt)

present=1
for f in "${wanted[@]}"; do
  [ -s "$dest/$f" ] || present=0
done
[ "$present" = 1 ] && exit 0

bash scripts/install-npm.sh

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "Fetching ${package}@${version} ..."
(cd "$work" && npm pack --silent "${package}@${version}" </dev/null >pack.out)
tarball="$work/$(tail -n 1 "$work/pack.out")"
[ -f "$tarball" ] || { echo "install-fonts.sh: npm pack produced no tarball" >&2; exit 1; }

mkdir -p "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked" "${wanted[@]/#/package/}"

rm -rf "$dest.tmp"
mkdir -p "$dest.tmp"
cp -R "$work/unpacked/package/." "$dest.tmp/"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
echo "Icon font installed in $dest"
