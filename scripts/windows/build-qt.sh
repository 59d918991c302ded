#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (x86_64-w64-mingw32) from Debian's own
# qt6-base source, with only the modules and features Rotamet uses, and
# installs it into a cache folder outside the clone. The folder's name carries
# a hash of this recipe (this script and the toolchain file), so a changed
# recipe builds anew and an unchanged one is reused by every later build on
# the machine. Prints the install prefix on its last line.
#
#   ROTAMET_CACHE   cache folder (default ~/.cache/rotamet)
#   JOBS            parallel build jobs (default: number of cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
toolchain="$root/packaging/windows/mingw-w64-x86_64.cmake"
cache=${ROTAMET_CACHE:-$HOME/.cache/rotamet}
recipe=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
prefix="$cache/qt6-win64-$recipe"
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

work="$cache/qt6-win64-work"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
echo "build-qt: fetching Debian's qt6-base source into $work" >&2
apt-get source -qq --download-only qt6-base >&2
dpkg-source --no-check -x qt6-base_*.dsc src >&2

mkdir build
cd build
# What the program and its suites load: Core, Gui, Widgets, PrintSupport and
# Test; the `windows` platform plugin and the `windowsvista` style; no image
# format plugin (the window icon is raw pixels, the manual's pictures PNG,
# which Gui reads itself). Everything else is left out, which takes the build
# from 1152 steps to 947:
#   -no-feature-direct2d1_1  the Direct2D platform plugin, a second build
#                          of the windows plugin's sources (Direct2D itself
#                          stays: Gui's DirectWrite font engine, which the
#                          print support links, is built only with it)
#   -no-freetype           FreeType and the offscreen platform that needs it;
#                          the windows plugin draws text with GDI either way
#                          (FreeType there is an opt-in font engine)
#   -no-libjpeg, -no-feature-jpeg/gif/ico   the image format plugins
#   -no-feature-textodfwriter/textmarkdownreader/textmarkdownwriter
#                          writing ODF and reading or writing Markdown
echo "build-qt: configuring" >&2
../src/configure -prefix "$prefix" \
  -xplatform win32-g++ -qt-host-path /usr -release -shared -optimize-size \
  -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-vulkan -no-icu -no-openssl -no-zstd -no-glib \
  -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-freetype -qt-harfbuzz -qt-doubleconversion \
  -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
  -no-feature-androiddeployqt -no-feature-tabletevent \
  -no-feature-direct2d1_1 -no-feature-jpeg -no-feature-gif -no-feature-ico \
  -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2
echo "build-qt: building (947 steps, about half an hour on 2 cores)" >&2
cmake --build . --parallel "${JOBS:-$(nproc)}" >&2
cmake --install . >&2
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
