#!/usr/bin/env bash
# Velmora for Windows, made and tested in the Debian 13 root (scripts/debian-root.sh, the one
# with the Windows packages) on whichever Debian machine runs this: there it builds Qt for Windows
# from Debian 13's source (the first time only; scripts/windows/build-qt.sh caches it), cross-builds
# the program and its tests with MinGW-w64 (build-windows/ of the project's copy in the root),
# packs the installer and the portable zip, and runs the Windows tests under Wine on a private
# display with a Wine prefix made for the run. Ends with one line: "N passed, N failed".
# The root's commands have no network, so the Qt source is fetched first, in a run of its own
# that keeps the host's network; then the script runs itself in the root (--in-root).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build-windows

fail() {
  echo "$1"
  echo "0 passed, 1 failed"
  exit 1
}

if [ "${1:-}" != --in-root ]; then
  NETWORK=host bash scripts/debian-root.sh trixie --windows -- bash scripts/windows/build-qt.sh --fetch ||
    fail "fetching the Qt source for Windows failed"
  exec bash scripts/debian-root.sh trixie --windows -- bash scripts/windows.sh --in-root
fi

# The tests read the program's own English texts whatever the machine's language; Wine hands
# the language on to Windows programs.
export LANGUAGE= LC_ALL=C.UTF-8

qt_log=$(mktemp)
bash scripts/windows/build-qt.sh | tee "$qt_log" || fail "building Qt for Windows failed"
qt_prefix=$(tail -1 "$qt_log")
rm -f "$qt_log"

echo "=== windows: configure and build"
mkdir -p "$build"
# Debian's Python, which has the PE reader the deployment and the tests use.
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$qt_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=OFF \
  -DPython3_EXECUTABLE=/usr/bin/python3 >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  fail "windows: configuring failed"
}
cmake --build "$build" -j "$(nproc)" || fail "windows: building failed"

echo "=== windows: installer and zip"
rm -f "$build"/Velmora-*-win64.*
(cd "$build" && cpack >cpack.log 2>&1) || {
  cat "$build/cpack.log"
  fail "windows: packing failed"
}
ls -l "$build"/Velmora-*-win64.exe "$build"/Velmora-*-win64.zip

echo "=== windows: tests under Wine"
log="$build/ctest.log"
/usr/bin/python3 scripts/windows/wine_session.py "$build/wineprefix" -- \
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
[ -n "$summary" ] || fail "windows: ctest gave no summary"
bad=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
echo "$((total - bad)) passed, $bad failed"
[ "$rc" -eq 0 ] && [ "$bad" -eq 0 ]
