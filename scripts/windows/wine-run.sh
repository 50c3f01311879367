#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the prefix the run made (WINEPREFIX):
#   wine-run.sh PROGRAM [ARGUMENT]...
# The DLLs a program needs lie beside it (cmake/WindowsDeploy.cmake).
# Exits with the program's own exit code.
set -euo pipefail

if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX" ]; then
  echo "wine-run: WINEPREFIX names no prefix; scripts/windows.sh makes one for its run" >&2
  exit 2
fi

[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM [ARGUMENT]..." >&2; exit 2; }

export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
