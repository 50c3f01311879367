#!/usr/bin/env bash
# Builds Qt for Windows (qtbase, as DLLs) with MinGW-w64 from Debian's own qt6-base source, the
# same version as the host's Qt tools, and installs it into a cache folder outside the project.
# The folder is named after the source version and a hash of everything that shapes the build,
# so a second run on the same machine reuses it, and a changed option builds afresh.
# Prints the installed prefix on its last line.
set -euo pipefail

mode=build
case "${1:-}" in
  --fetch) mode=fetch ;;
  "") ;;
  *) echo "usage: build-qt.sh [--fetch]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${VELMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
host_cmake_dir=/usr/lib/$(gcc -dumpmachine)/cmake

# Only what the program and its tests use: Core, Gui, Widgets, Testlib, and the windows and
# offscreen platform plugins (the offscreen one needs FreeType, bundled like the other libraries a
# Windows machine lacks). No OpenGL, Vulkan or Direct2D painting: the program paints with the
# raster engine. Direct2D's base stays, since Gui's DirectWrite font database, the windows
# platform's default, is built only with it; 1.1 goes, and with it the direct2d platform plugin.
# Debian's source leaves out the Wintab headers, hence no tablet events. A unity build compiles
# several sources as one, which roughly halves the time of the build.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_UNITY_BUILD=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no
  -DFEATURE_opengl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_style_windowsvista=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF
)

host_qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream_version=${host_qt_version%%+*}
key=$( {
  echo "$host_qt_version"
  printf '%s\n' "${qt_options[@]}"
  cat "$toolchain"
  x86_64-w64-mingw32-g++-posix --version | head -1
  dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix
} | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream_version-mingw-$key

if [ -f "$prefix/.complete" ]; then
  [ "$mode" = fetch ] && exit 0
  echo "Qt for Windows is cached"
  echo "$prefix"
  exit 0
fi

# Debian's source, fetched by the ordinary apt client through a deb-src list of our own that
# mirrors the system's own deb entries; the system's apt configuration is left as it is.
fetch_source() {
  local apt_dir=$cache/apt-src
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources"
  python3 "$root/scripts/windows/deb_src_list.py" >"$apt_dir/sources/velmora-src.sources"
  local apt_opts=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$apt_dir/sources"
    -o Dir::State::Lists="$apt_dir/lists"
  )
  # The unprivileged _apt user may not reach a cache under root's home.
  if [ "$(id -u)" -eq 0 ]; then
    apt_opts+=(-o APT::Sandbox::User=root)
  fi
  apt-get "${apt_opts[@]}" update -qq
  local dl=$cache/qt-source-download
  rm -rf "$dl"
  mkdir -p "$dl"
  (cd "$dl" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$host_qt_version" >/dev/null)
  local dsc
  dsc=$(ls "$dl"/*.dsc)
  rm -rf "$source_dir.partial"
  dpkg-source --no-check -x "$dsc" "$source_dir.partial" >/dev/null
  mv "$source_dir.partial" "$source_dir"
  # dpkg-source leaves links to the tarballs beside the tree it unpacked.
  rm -rf "$dl" "$cache"/qt6-base_*
}

source_dir=$cache/qt6-base-$host_qt_version
build_dir=$cache/qt-build-$key
if [ ! -d "$source_dir" ]; then
  if [ "$mode" != fetch ]; then
    echo "Debian's qt6-base $host_qt_version source is not fetched yet: run build-qt.sh --fetch"
    exit 1
  fi
  echo "Fetching Debian's qt6-base $host_qt_version source"
  fetch_source
fi
[ "$mode" != fetch ] || exit 0

start=$(date +%s)
if [ ! -f "$build_dir/build.ninja" ]; then
  echo "Configuring Qt $upstream_version for Windows"
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${qt_options[@]}" >"$cache/qt-configure-$key.log" 2>&1 || {
    tail -40 "$cache/qt-configure-$key.log"
    echo "configuring Qt for Windows failed (log: $cache/qt-configure-$key.log)"
    exit 1
  }
fi
configured=$(date +%s)
echo "Building Qt $upstream_version for Windows (the first time only)"
cmake --build "$build_dir" -j "$(nproc)" >"$cache/qt-build-$key.log" 2>&1 || {
  tail -40 "$cache/qt-build-$key.log"
  echo "building Qt for Windows failed (log: $cache/qt-build-$key.log)"
  exit 1
}
cmake --install "$build_dir" >/dev/null
built=$(date +%s)
touch "$prefix/.complete"
rm -rf "$build_dir"
echo "Qt for Windows: configured in $((configured - start)) s, built and installed in $((built - configured)) s"
echo "$prefix"
