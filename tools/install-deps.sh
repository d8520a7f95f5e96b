#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Klavo need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential clang cmake libclang-rt-dev llvm pkg-config \
  libwxgtk3.2-dev libwxsqlite3-3.2-dev libsqlite3-dev libgtk-3-dev \
  libicu-dev libx11-dev libxtst-dev libxi-dev libxkbcommon-dev libxkbcommon-x11-dev libxkbregistry-dev \
  libcanberra-dev libcurl4-openssl-dev libayatana-appindicator3-dev libsodium-dev libatspi2.0-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fonts-dejavu-core fonts-symbola \
  xvfb xserver-xephyr xauth openbox xdotool wmctrl xterm x11-xkb-utils x11-utils x11-xserver-utils imagemagick \
  sqlite3 python3 \
  dasher-data \
  python3-pyatspi at-spi2-core libatk-adaptor dbus-daemon dbus-bin xdg-utils \
  trayer python3-gi gir1.2-glib-2.0 gir1.2-gtk-3.0 \
  dpkg-dev file desktop-file-utils appstream groff-base
