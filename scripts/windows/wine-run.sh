#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the prefix the run made (WINEPREFIX):
#   wine-run.sh PROGRAM [ARGUMENT]...
# The DLLs a program needs lie beside it (cmake/WindowsDeploy.cmake).
# Exits with the program's own exit code, after passing on what it wrote.
#
# The first program of a prefix starts Wine's own services (services.exe, explorer.exe and the
# rest), and they inherit its output. They live as long as the run's wineserver, so a program
# writing straight into ctest's pipe would keep that pipe open, and ctest waiting on it, until
# the run ends. The program writes into a file of its own instead, passed on when it exits.
set -euo pipefail

if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX" ]; then
  echo "wine-run: WINEPREFIX names no prefix; scripts/windows.sh makes one for its run" >&2
  exit 2
fi

[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM [ARGUMENT]..." >&2; exit 2; }

export WINEDEBUG=${WINEDEBUG:--all}
# Wine hands no QT_ variable of Linux's own to a Windows program, only those named WINEQT_.
while IFS='=' read -r name _; do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" >"$output" 2>&1 </dev/null || status=$?
cat "$output"
exit "$status"
