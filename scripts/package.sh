#!/usr/bin/env bash
# Builds the Debian package of the release it runs on, velmora_<version>+deb<release>u<n>_amd64.deb
# (packaging/CMakeLists.txt), in the top folder: installs what is missing, builds the program in
# Release in build-package/ with Debian's hardening flags, and packs it with CPack. Run it on each
# release, or in its root (scripts/debian-root.sh), for that release's package. Install it with:
# sudo apt install ./velmora_<version>+deb<release>u<n>_amd64.deb
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

dir=build-package
# Debian's build flags: fortified functions, stack protector, read-only relocations bound at
# start. They go in through the environment, the way every Debian package build passes them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$dir" --target velmora package-docs -j "$(nproc 2>/dev/null || echo 2)"
# A package of an earlier version or release left in the build folder is not this one.
rm -f "$dir"/velmora_*_amd64.deb
(cd "$dir" && cpack -G DEB)

package=$(ls "$dir"/velmora_*_amd64.deb)
cp "$package" .
echo "built $(basename "$package")"
