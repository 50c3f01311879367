#!/usr/bin/env bash
# Installs whatever the build, the program and the tests need and this machine lacks; with
# --windows, also what the Windows build, its installer and its tests under Wine need.
# Safe to run again: it asks apt only for packages that are missing, and generates only the
# locales that are missing.
set -euo pipefail

# clang, its sanitizer runtimes and llvm (for llvm-symbolizer, without which the sanitizers'
# reports have no function names and the leak rules match nothing) are Debian's unversioned
# packages: each release makes them its own default clang's, 14 on Debian 12, 19 on Debian 13.
packages=(
  cmake ninja-build g++ clang libclang-rt-dev llvm clang-format
  qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox icewm xdotool x11-utils imagemagick libx11-6 python3 time
  xserver-xorg-video-dummy x11-xserver-utils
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
    g++-mingw-w64-x86-64-posix qt6-base-dev-tools
    wine wine64 fonts-wine nsis python3-pefile libwine-dev
  )
elif [ $# -gt 0 ]; then
  echo "usage: install-deps.sh [--windows]" >&2
  exit 2
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The languages the tests run the program in: Brazilian Portuguese, which it is translated
# into, and German, which it is not. locale -a names them pt_BR.utf8 and de_DE.utf8.
locales=(pt_BR.UTF-8 de_DE.UTF-8)
missing_locales=()
for name in "${locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${name%.UTF-8}.utf8"; then
    missing_locales+=("$name")
  fi
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Generating locales: ${missing_locales[*]}"
  for name in "${missing_locales[@]}"; do
    line="$name UTF-8"
    if grep -qx "# *$line" /etc/locale.gen; then
      "${sudo_cmd[@]}" sed -i "s/^# *$line\$/$line/" /etc/locale.gen
    elif ! grep -qx "$line" /etc/locale.gen; then
      echo "$line" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo_cmd[@]}" locale-gen
fi
