#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: when everything is present it returns at once without touching apt.
# Usage: scripts/install-deps.sh [--fuzz]; --fuzz adds clang with libFuzzer for
# scripts/fuzz.sh (the normal build does not need it).
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git python3 clang-format
  # Qt 5
  qtbase5-dev qtbase5-dev-tools qtbase5-private-dev libqt5sql5-sqlite libqt5svg5-dev
  qtdeclarative5-dev qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-layouts
  qml-module-qtquick-window2 qml-module-qtqml-models2 qtquickcontrols2-5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins libqt5webkit5-dev libqt5opengl5-dev
  qttools5-dev qttools5-dev-tools libqt5x11extras5-dev
  # Qt's own texts (the buttons of its colour and file dialogs) in the interface languages
  qttranslations5-l10n
  # libraries
  libspdlog-dev libfmt-dev nlohmann-json3-dev libvpx-dev libopus-dev libsingleapplication-dev
  libkf5itemmodels-dev libhunspell-dev libmimetic-dev libpst-dev pst-utils libical-dev libbackward-cpp-dev
  libdw-dev zlib1g-dev libqrencode-dev libpugixml-dev libxml2-dev libsqlite3-dev libssl-dev libsecret-1-dev
  # the WebRTC native library of call video (cameras, screens, libyuv; AV/WebRtc/)
  libtgowt-dev
  # the conference's audio devices (Conference/AudioDevices/)
  libpulse-dev
  # the dictionaries the build merges into the spelling dictionary
  hunspell-ru hunspell-en-us
  # running and testing headless
  xvfb xauth dbus dbus-x11 openssl fonts-dejavu-core
  # finding and capturing the companion tool's window (scripts/screenshots-report-dialog.sh)
  xdotool imagemagick
  # checking the desktop entry that scripts/install-desktop.sh installs
  desktop-file-utils
  # a private Secret Service for the tests of the S/MIME key passwords
  gnome-keyring
  # the tests of the chat database look into its files with Debian's sqlite3
  sqlite3
  # the image types the chat attachments tell apart, and WebP in the group photo picker
  qt5-image-formats-plugins
  # the chat forms' font (Open Sans) and the emoji of message previews and notifications
  fonts-open-sans fonts-noto-color-emoji
  # audio and media: private PulseAudio daemons with null sinks in the tests, speech and tones
  # played into them and measured, and the GStreamer pipelines the benchmarks compare against
  pulseaudio pulseaudio-utils espeak-ng sox gstreamer1.0-tools gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
  # the printing tests read the printed PDFs back as text and page images (pdftotext, pdftoppm)
  poppler-utils
)

# The chat's QML feed: effects, multimedia (GStreamer with a PulseAudio null sink in the tests),
# moment.js with its time-zone data (copied into the feed's resources at build time), QML tests;
# ffmpeg, sox and exiftool make the feed tests' video, audio and rotated pictures.
PACKAGES+=(qml-module-qtgraphicaleffects qml-module-qtmultimedia gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-libav gstreamer1.0-pulseaudio pulseaudio libjs-moment libjs-moment-timezone qml-module-qttest
  ffmpeg sox libimage-exiftool-perl)

# The chat list's rows and previews: the Open Sans family the chat forms paint with, and the
# colour emoji of message descriptions and notifications.
PACKAGES+=(fonts-open-sans fonts-noto-color-emoji)

# The test server's conference router with real media (tools/XimssTestServer/sfu/): Debian's
# python3 with aiortc (ICE, DTLS-SRTP, RTP) and the codecs of its own test's clients.
PACKAGES+=(python3-aiortc python3-av python3-numpy)

if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq </dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# npm before the test data is fetched (scripts/test.sh runs scripts/fetch-testdata.sh before any
# build).
bash "$(dirname "$0")/install-npm.sh"
