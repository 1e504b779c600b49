#!/usr/bin/env bash
# Installs the Debian packages Rondelo builds, runs and is tested with, when any is missing.
# Asks apt for nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libepoxy-dev libglm-dev
  libfontconfig-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libglu1-mesa-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool imagemagick x11-utils x11-xserver-utils openbox wmctrl
  libwayland-dev libwayland-bin sway grim wtype jq
  libgl1-mesa-dri
  dpkg-dev desktop-file-utils appstream lintian librsvg2-bin
  locales libc-l10n
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
