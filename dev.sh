#!/bin/sh
# Build helper for the KRV620 programming software (Debian 12).
#   ./dev.sh run      install what the program needs, build the programs, start krv620
#   ./dev.sh test     install what is missing, build, run every test
#                     (normal build, sanitizer build, bounded fuzzing, package;
#                     about half an hour on two cores)
#   ./dev.sh package  install what is missing, build krv620_<version>_amd64.deb
#   ./dev.sh windows-qt  build Qt and yaml-cpp for Windows into their cache
#                     (once a machine; on a new machine run this first)
#   ./dev.sh windows  install what is missing, cross-build the programs and
#                     their tests for Windows (build-windows/), run the tests
#                     under Wine, make the installer and try it there
#   ./dev.sh windows-package  the Windows installer (build-windows/krv620-<version>-setup.exe)
# Only apt-get runs as root (through sudo when needed); the build and the
# program run as the calling user, also when the script was started with sudo.
set -eu
cd "$(dirname "$0")"

# What the program needs to build and run (./dev.sh run), and what the tests,
# the sanitizer and fuzz builds and the package checks add (./dev.sh test).
RUN_PACKAGES="cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-qpa-plugins libgl-dev
  libcli11-dev libyaml-cpp-dev cmark
  fonts-wqy-zenhei fonts-noto-cjk fonts-dejavu-core qt6-translations-l10n"
TEST_PACKAGES="clang-format libgtest-dev libgmock-dev clang libclang-rt-14-dev poppler-utils
  dpkg-dev file lintian desktop-file-utils appstream help2man man-db udev
  g++-mingw-w64-x86-64-posix wine wine64 googletest nsis xvfb xauth imagemagick"
PACKAGES="$RUN_PACKAGES $TEST_PACKAGES"

install_missing() {  # install_missing PACKAGE...
  missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

# Runs a command as the user who called the script: under sudo, as SUDO_USER.
as_user() {
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    sudo -u "$SUDO_USER" -E -- "$@"
  else
    "$@"
  fi
}

build() {  # build DIR [cmake options]
  dir=$1; shift
  as_user cmake -S . -B "$dir" -G Ninja "$@"
  as_user cmake --build "$dir"
}

# The Debian package of a built folder: DIR/krv620_<version>_amd64.deb.
package() {  # package DIR
  rm -f "$1"/krv620_*_amd64.deb
  (cd "$1" && as_user cpack -G DEB >/dev/null)
  ls "$1"/krv620_*_amd64.deb
}

# Qt (qtbase) and yaml-cpp for Windows, built once a machine from Debian's
# source packages into a cache outside the checkout (about 31 minutes on two
# cores); prints their two folders.
windows_qt() {
  sh tools/windows/build_qt.sh | tail -n 2
}

# The programs, the windows and every test built for Windows with mingw-w64
# and the Qt of the cache; the core and window tests run under Wine in a
# prefix of their own, then the installer is made, installed and tried there
# (tools/windows/check_installed.sh) against the simulated radio of the Linux
# build in build/. The manual's pictures, which the window tests take, come
# from build/ as well: its manual is brought up to date first.
windows() {
  as_user cmake --build build --target krv620_manual
  prefixes=$(windows_qt)
  qt=$(echo "$prefixes" | sed -n 1p)
  yaml=$(echo "$prefixes" | sed -n 2p)
  as_user cmake -S . -B build-windows -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-qt-programs.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -Dyaml-cpp_DIR="$yaml/lib/cmake/yaml-cpp" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DKRV620_WERROR=ON \
    -DKRV620_BENCH=OFF \
    -DKRV620_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DKRV620_MANUAL_PICTURES_FROM="$PWD/build"
  as_user cmake --build build-windows
  (
    # No Mono or Gecko for the prefix: the tests need neither. Qt's and the
    # compiler's DLLs are found through WINEPATH, the plugins through Qt's
    # own variable.
    export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    export WINEPATH="$(winepath -w "$qt/bin" 2>/dev/null);$(winepath -w "$gcc_dir" 2>/dev/null);$(winepath -w /usr/x86_64-w64-mingw32/lib 2>/dev/null)"
    export QT_PLUGIN_PATH="$(winepath -w "$qt/plugins" 2>/dev/null)" QT_QPA_PLATFORM=offscreen
    as_user timeout "${KRV620_WINDOWS_TEST_SECONDS:-600}" wine build-windows/tests/krv620_core_tests.exe
    as_user timeout 900 ctest --test-dir build-windows --output-on-failure -L ui
  )
  installer=$(sh tools/windows/make_installer.sh build-windows "$qt" | tail -n 1)
  as_user sh tools/windows/check_installed.sh "$installer" build/bin/krv620-radio-sim \
    build-windows/screenshots
}

case "${1:-}" in
  run)
    # Only the programs: no tests, benchmarks, sanitizers or packaging tools
    # (the window tests that take the manual's pictures are built for it; a
    # picture they cannot take only warns, and the program still starts).
    install_missing $RUN_PACKAGES
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV620_TESTS=OFF -DKRV620_BENCH=OFF \
      -DKRV620_MANUAL_PICTURES_REQUIRED=OFF
    if [ "$(id -u)" -eq 0 ] && { [ -z "${SUDO_USER:-}" ] || [ "$SUDO_USER" = root ]; } &&
       [ -z "${KRV620_ALLOW_ROOT:-}" ]; then
      echo "krv620 is built; it is not started as root. Run ./dev.sh run as your own user" >&2
      echo "(packages are installed through sudo), or set KRV620_ALLOW_ROOT=1." >&2
      exit 1
    fi
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
      exec sudo -u "$SUDO_USER" -- ./build/bin/krv620
    fi
    exec ./build/bin/krv620
    ;;
  windows-qt)
    install_missing $PACKAGES
    windows_qt
    ;;
  windows)
    install_missing $PACKAGES
    [ -x build/bin/krv620-radio-sim ] || build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV620_BENCH=OFF
    windows
    ;;
  windows-package)
    install_missing $PACKAGES
    qt=$(windows_qt | sed -n 1p)
    [ -f build-windows/bin/krv620.exe ] || windows
    sh tools/windows/make_installer.sh build-windows "$qt"
    ;;
  package)
    install_missing $PACKAGES
    build build-package -DCMAKE_BUILD_TYPE=Release -DKRV620_TESTS=OFF -DKRV620_BENCH=OFF
    package build-package
    ;;
  test)
    install_missing $PACKAGES
    export QT_QPA_PLATFORM=offscreen
    jobs=$(nproc)
    echo "== layers"
    sh tools/layers/check_layers.sh .
    echo "== format"
    sh tools/format/check_format.sh
    echo "== build and test"
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV620_WERROR=ON -DKRV620_TESTS=ON \
      -DKRV620_BENCH=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    echo "== Debian package"
    package build
    sh tools/package/check_package.sh build
    echo "== address and undefined-behaviour sanitizers (core tests)"
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DKRV620_SANITIZE=ON -DKRV620_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" -L core
    echo "== fuzzing (bounded)"
    build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DKRV620_FUZZ=ON -DKRV620_GUI=OFF -DKRV620_TESTS=OFF -DKRV620_BENCH=OFF \
      -DKRV620_FUZZ_SECONDS="${KRV620_FUZZ_SECONDS:-30}"
    cmake --build build-fuzz --target fuzz-smoke
    echo "== Windows: the programs, their tests and the installer under Wine"
    windows
    echo "== all tests passed"
    ;;
  *)
    echo "Usage: $0 run|test|package|windows-qt|windows|windows-package" >&2
    exit 2
    ;;
esac
