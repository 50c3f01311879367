#!/usr/bin/env bash
# Installs whatever the build, the program and the tests need and this machine lacks; with
# --windows, also what the Windows build, its installer and its tests under Wine need.
# Safe to run again: it asks apt only for packages that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox icewm xdotool x11-utils imagemagick libx11-6 python3 time
  desktop-file-utils appstream
  zlib1g-dev dpkg-dev file lintian
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher
  weston xwayland qt6-wayland
  mutter metacity kwin-x11 kwin-wayland kwin-style-breeze marco mate-settings-daemon-common
  muffin cinnamon-settings-daemon
)

if [ "${1:-}" = "--windows" ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix qt6-base-dev-tools dpkg-dev
    wine wine64 nsis python3-pefile
  )
elif [ $# -gt 0 ]; then
  echo "usage: install-deps.sh [--windows]" >&2
  exit 2
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
