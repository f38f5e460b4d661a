#!/usr/bin/env bash
# Builds the companion tool and saves pictures of its report dialog, in the light and the dark
# theme, on a virtual X display: report-light.png and report-dark.png, and each with a comment and "Send Logs" checked (report-light-filled.png, report-dark-filled.png) in the build folder's
# screenshots/report-dialog/ folder. The account comes from the tool's own account entry.
# Usage: scripts/screenshots-report-dialog.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/screenshot-common.sh
for program in xdotool import; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "$program is missing (Debian packages xdotool and imagemagick)" >&2
    exit 1
  fi
done
prepare_screenshots TolvaneRunner report-dialog
tool="$build_dir/bin/TolvaneRunner"
screen="${MAERLUNE_SCREEN:-1280x800x24}"

HOME="$home" QT_QPA_PLATFORM=offscreen "$tool" --domain mail.example.com:11024 --login alice \
  --password-stdin <<<"demo-password" >/dev/null
mkdir -p "$home/.config/Kestrune LTD"

shoot() {
  local theme="$1" index="$2"
  printf '[General]\nSettingsWidget/Style=%s\n' "$index" >"$home/.config/Kestrune LTD/Maerlune.conf"
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb bash cmake/run-with-secret-service.sh xvfb-run -a -s "-screen 0 $screen" \
    bash -c '
      "$1" -l "$HOME/.Maerlune/" --locale English --domain mail.example.com:11024 --login alice \
        --type Feedback >/dev/null 2>&1 &
      pid=$!
      window=$(xdotool search --sync --name "^Feedback$" | head -1)
      xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
      sleep 1 # the first paint after mapping
      import -window "$window" "$2.png"
      # Then with a comment and "Send Logs" checked (the box sits at the lower left).
      xdotool type --window "$window" "Opening the Projects folder froze the window."
      xdotool mousemove --window "$window" 24 300 click 1
      sleep 1
      import -window "$window" "$2-filled.png"
      kill "$pid"' _ "$tool" "$out/report-$theme"
  echo "$out/report-$theme.png $out/report-$theme-filled.png"
}
shoot light 0
shoot dark 1
