#!/bin/sh
# Build helper for the KRV620 programming software (Debian 12).
#   ./dev.sh run    install what is missing, build, start krv620
#   ./dev.sh test   install what is missing, build, run every test
#                   (normal build, sanitizer build, bounded fuzzing)
set -eu
cd "$(dirname "$0")"

PACKAGES="cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libyaml-cpp-dev clang libclang-rt-14-dev
  fonts-wqy-zenhei fonts-noto-cjk fonts-dejavu-core"

install_missing() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

build() {  # build DIR [cmake options]
  dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
}

case "${1:-}" in
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/bin/krv620
    ;;
  test)
    install_missing
    export QT_QPA_PLATFORM=offscreen
    jobs=$(nproc)
    echo "== layers"
    sh tools/layers/check_layers.sh .
    echo "== build and test"
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV620_WERROR=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    echo "== address and undefined-behaviour sanitizers (core tests)"
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DKRV620_SANITIZE=ON -DKRV620_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" -L core
    echo "== fuzzing (bounded)"
    build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DKRV620_FUZZ=ON -DKRV620_GUI=OFF -DKRV620_TESTS=OFF -DKRV620_BENCH=OFF \
      -DKRV620_FUZZ_SECONDS="${KRV620_FUZZ_SECONDS:-30}"
    cmake --build build-fuzz --target fuzz-smoke
    echo "== all tests passed"
    ;;
  *)
    echo "Usage: $0 run|test" >&2
    exit 2
    ;;
esac
