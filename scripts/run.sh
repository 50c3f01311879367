#!/usr/bin/env bash
# Installs what is missing, builds Velmora (Release, into build/) and starts it.
#
#   scripts/run.sh                       start it on this desktop
#   scripts/run.sh --virtual [FILE.png]  start it on a private virtual display (Xvfb + openbox),
#                                        save a screenshot (default: velmora-screenshot.png), close it
#
# Exit codes: the program's own exit code once it has run; 1 when there is no display to show it on
# and no virtual one was asked for; 2 for a wrong command line; any other failure of the install or
# the build passes its own code on. VELMORA_JOBS sets the build's parallel jobs (default 2).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
default_shot="velmora-screenshot.png"

usage() {
  sed -n '4,6p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

virtual=false
shot=""
case "${1:-}" in
  "") ;;
  --virtual)
    virtual=true
    shot="${2:-$default_shot}"
    [ $# -le 2 ] || usage
    ;;
  -h | --help) usage ;;
  *) usage ;;
esac

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_GUI=ON
cmake --build "$build" --target velmora --parallel "${VELMORA_JOBS:-2}"
program="$build/shell/velmora"

if ! $virtual && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show Velmora on: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  if [ -t 0 ]; then
    read -r -p "Run it on a virtual display instead and save a screenshot to $default_shot? [y/N] " answer
    case "$answer" in
      [yY]*) virtual=true shot="$default_shot" ;;
    esac
  fi
  if ! $virtual; then
    echo "To run it on a virtual display and save a screenshot: scripts/run.sh --virtual [FILE.png]" >&2
    exit 1
  fi
fi

if $virtual; then
  shot_dir="$(dirname "$shot")"
  if [ ! -d "$shot_dir" ] || [ ! -w "$shot_dir" ]; then
    echo "Cannot write the screenshot into $shot_dir" >&2
    exit 2
  fi
  exec python3 "$root/scripts/xsession.py" --screenshot "$shot" -- "$program"
fi
exec "$program"
