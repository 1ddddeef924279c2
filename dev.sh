#!/usr/bin/env bash
# One entry point for every habit: installs what is missing, configures, builds, then runs.
#   ./dev.sh run     build and start Kestrum
#   ./dev.sh test    build and run every test (headless), then build and check the package
#   ./dev.sh package build the Debian package (build/kestrum_<version>_<arch>.deb) and check it
#   ./dev.sh bench   build and run the benchmarks
#   ./dev.sh shot    screenshot of the main window under Xvfb (build/kestrum.png)
#   ./dev.sh fuzz    build the libFuzzer targets with clang and run each briefly
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-serialport-dev libqt6svg6 libtelnet-dev libgl-dev
  fonts-nanum-coding fonts-liberation2
  libbenchmark-dev xvfb xauth x11-utils clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream man-db lintian
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# The prefix is the package's: an executable found there keeps its settings in the user's folder.
build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
  cmake --build "$dir"
}

package() {
  rm -f build/kestrum_*.deb
  (cd build && cpack -G DEB >/dev/null)
  tools/check-package.sh build/kestrum_*.deb
}

cmd=${1:-run}
install_missing
case "$cmd" in
  run)
    build build
    exec build/app/kestrum
    ;;
  test)
    build build
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
    package
    ;;
  package)
    build build
    package
    ;;
  bench)
    build build-bench -DKESTRUM_BENCH=ON -DCMAKE_BUILD_TYPE=Release
    # Only the programs: the build keeps generated-code folders of the same names beside them.
    for b in build-bench/bench/bench_*; do
      if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
    done
    ;;
  shot)
    build build
    tools/screenshot.sh build/app/kestrum build/kestrum.png
    ;;
  fuzz)
    CXX=clang++ build build-fuzz -DKESTRUM_FUZZ=ON
    for f in build-fuzz/tests/fuzz/fuzz_*; do
      if [ -f "$f" ] && [ -x "$f" ]; then "$f" -max_total_time=30; fi
    done
    ;;
  *)
    echo "usage: $0 run|test|package|bench|shot|fuzz" >&2
    exit 2
    ;;
esac
