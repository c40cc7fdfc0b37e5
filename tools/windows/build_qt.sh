#!/bin/sh
# Builds Qt's qtbase (and yaml-cpp) for 64-bit Windows with Debian's mingw-w64,
# from Debian's own source packages, into a cache outside the checkout:
#   $KRV620_WINDOWS_CACHE/qt-<qt version>-mingw-<gcc version>/
#   $KRV620_WINDOWS_CACHE/yaml-cpp-<version>-mingw-<gcc version>/
# Each is built only when missing (a finished build leaves a stamp file), and
# its folder name changes with the Qt or compiler version, so an upgrade of
# either builds anew. The host tools (moc, rcc, uic) are Debian's Qt 6.
# Building Qt takes about 31 minutes on two cores. apt-get runs through sudo
# for a user other than root, whose cache is under ~/.cache.
set -eu
SUDO=""
default_cache=/var/cache/krv620-windows
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
  default_cache=${XDG_CACHE_HOME:-$HOME/.cache}/krv620-windows
fi
cache=${KRV620_WINDOWS_CACHE:-$default_cache}
# The build's own output goes to stderr; stdout gets the two folders.
exec 3>&1 1>&2
jobs=${KRV620_WINDOWS_QT_JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")/../.." && pwd)

gcc_version=$(x86_64-w64-mingw32-g++-posix -dumpversion)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//; s/-.*//')
yaml_version=$(dpkg-query -W -f='${Version}' libyaml-cpp-dev | sed 's/+.*//; s/-.*//')
qt_prefix=$cache/qt-$qt_version-mingw-$gcc_version
yaml_prefix=$cache/yaml-cpp-$yaml_version-mingw-$gcc_version

# Debian's source packages come from the same suites as the binary ones.
ensure_deb_src() {
  if apt-get source --print-uris qt6-base 2>/dev/null | grep -q "\.dsc"; then return 0; fi
  list=/etc/apt/sources.list.d/krv620-deb-src.sources
  for f in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
    [ -f "$f" ] || continue
    if grep -q '^Types: deb' "$f"; then
      sed 's/^Types: deb$/Types: deb-src/' "$f" | $SUDO tee "$list" >/dev/null
    else
      grep '^deb ' "$f" | sed 's/^deb /deb-src /' | $SUDO tee "${list%.sources}.list" >/dev/null
    fi
    break
  done
  $SUDO apt-get update -qq
}

fetch() {  # fetch PACKAGE DIR: the unpacked source of PACKAGE in DIR
  if [ -d "$2" ]; then return 0; fi
  mkdir -p "$2.tmp"
  (cd "$2.tmp" && apt-get source -qq "$1" >/dev/null)
  src=$(find "$2.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$src" "$2"
  rm -rf "$2.tmp"
}

mkdir -p "$cache/src"
chmod 755 "$cache"

if [ ! -f "$qt_prefix/.built" ]; then
  ensure_deb_src
  fetch qt6-base "$cache/src/qtbase-$qt_version"
  rm -rf "$cache/build-qtbase"
  start=$(date +%s)
  cmake -S "$cache/src/qtbase-$qt_version" -B "$cache/build-qtbase" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-qt.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_opengl_dynamic=ON -DFEATURE_icu=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_libb2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF
  cmake --build "$cache/build-qtbase" --parallel "$jobs"
  rm -rf "$qt_prefix"
  cmake --install "$cache/build-qtbase"
  echo "$(($(date +%s) - start)) seconds on $(nproc) cores" >"$qt_prefix/.built"
  rm -rf "$cache/build-qtbase"
fi

# Qt's own texts in Chinese (its dialogs' buttons): Debian's catalogues of the
# same Qt version, the same on every system.
mkdir -p "$qt_prefix/translations"
for qm in qtbase_zh_CN.qm; do
  if [ -f "/usr/share/qt6/translations/$qm" ] && [ ! -f "$qt_prefix/translations/$qm" ]; then
    cp "/usr/share/qt6/translations/$qm" "$qt_prefix/translations/"
  fi
done

if [ ! -f "$yaml_prefix/.built" ]; then
  ensure_deb_src
  fetch yaml-cpp "$cache/src/yaml-cpp-$yaml_version"
  rm -rf "$cache/build-yaml-cpp"
  cmake -S "$cache/src/yaml-cpp-$yaml_version" -B "$cache/build-yaml-cpp" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-qt.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$yaml_prefix" \
    -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF \
    -DYAML_BUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW
  cmake --build "$cache/build-yaml-cpp" --parallel "$jobs"
  rm -rf "$yaml_prefix"
  cmake --install "$cache/build-yaml-cpp"
  touch "$yaml_prefix/.built"
  rm -rf "$cache/build-yaml-cpp"
fi
echo "$qt_prefix" >&3
echo "$yaml_prefix" >&3
