#!/usr/bin/env bash
# One entry point for every habit: installs what is missing, configures, builds, then runs.
#   ./dev.sh run     build and start Kestrum
#   ./dev.sh test    build and run every test (headless), then build and check the package
#   ./dev.sh package build the Debian package (build/kestrum_<version>_<arch>.deb) and check it
#   ./dev.sh bench   build and run the benchmarks
#   ./dev.sh shot    screenshots of the main window under Xvfb (build/kestrum.png; the English
#                    one for the README, docs/images/kestrum-en.png) and of the plot and the
#                    timeline with sample data (docs/images/plot-en.png, timeline-en.png)
#   ./dev.sh tsan    ThreadSanitizer over the tests of the links' threads (build-tsan)
#   ./dev.sh fuzz [s] build the libFuzzer targets with clang and run them for s seconds in all
#                    (240), shared evenly, so adding a fuzzer does not lengthen the run
#   ./dev.sh soak    build and run the soak runs of the links (minutes; not part of test)
#   ./dev.sh lupdate adds new interface texts to translations/kestrum_en.ts (unfinished) to translate
#   ./dev.sh format  check that every source is formatted as .clang-format says
# KESTRUM_WERROR=ON (set by CI) makes warnings in our own code errors.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-l10n-tools libqt6svg6 libtelnet-dev liblua5.4-dev libgl-dev
  fonts-nanum-coding fonts-liberation2
  libbenchmark-dev libxcb-damage0-dev xvfb xauth x11-utils clang libclang-rt-14-dev lld ser2net
  dpkg-dev file desktop-file-utils appstream man-db lintian clang-format
  tshark python3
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
  # The tests start ser2net with a configuration of their own; the service Debian starts with the
  # package would serve this machine's serial ports on local ports nobody asked for.
  if [[ " ${missing[*]} " == *" ser2net "* ]] && command -v systemctl >/dev/null &&
    systemctl is-enabled ser2net >/dev/null 2>&1; then
    "${sudo[@]}" systemctl disable --now ser2net >/dev/null 2>&1 || true
  fi
}

# The prefix is the package's: an executable found there keeps its settings in the user's folder.
# Line tables are all the debug information a sanitizer's report or a backtrace needs, and lld links
# the two hundred test programs in a fraction of ld's time: together they cut the build by a quarter.
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DKESTRUM_WERROR="${KESTRUM_WERROR:-OFF}" "$@" >/dev/null
}
build() {
  configure "$@"
  cmake --build "$1"
}

# Each fuzzer starts from its committed seeds; what it finds goes to a scratch corpus in the build
# folder, so the committed one stays as written. A crash, leak or slow input ends the run non-zero.
run_fuzzers() {
  local total=$1 fuzzers=() seconds
  for f in build-fuzz/tests/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] && fuzzers+=("$f")
  done
  [ ${#fuzzers[@]} -gt 0 ] || return 0
  seconds=$(( total / ${#fuzzers[@]} ))
  [ "$seconds" -ge 1 ] || seconds=1
  for f in "${fuzzers[@]}"; do
    local name found
    name=$(basename "$f")
    found=build-fuzz/corpus/$name
    mkdir -p "$found"
    echo "== $name: ${seconds} s"
    "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/ "$found" "tests/fuzz/corpus/$name"
  done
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
  sanitize)
    # AddressSanitizer, UBSan and LeakSanitizer over the whole suite, nothing suppressed.
    build build-sanitize -DKESTRUM_SANITIZE=ON
    QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j2
    ;;
  tsan)
    # The serial reader and the modem line watch run beside the UI thread: their tests, and the
    # panel's over a serial link, under ThreadSanitizer. Only those targets are built (CI's time).
    # The panel's other tests are left out: Qt's own pooled threads (fonts, files) race there in
    # ways only Qt built with the sanitizer could tell apart.
    tsan_panel_tests=(tst_monitorSerialLink tst_StatusLightController tst_monitorReconnect)
    configure build-tsan -DKESTRUM_TSAN=ON
    cmake --build build-tsan --target tests/links/all "${tsan_panel_tests[@]}"
    export QT_QPA_PLATFORM=offscreen
    # die_after_fork=0: a test starts a stand-in program with QProcess, whose child execs it.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 suppressions=$PWD/tests/tsan.supp"
    ctest --test-dir build-tsan/tests/links --output-on-failure -j2
    ctest --test-dir build-tsan/tests/monitor -R "^($(IFS='|'; echo "${tsan_panel_tests[*]}"))\$" \
      --output-on-failure -j2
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
  soak)
    build build-bench -DKESTRUM_BENCH=ON -DCMAKE_BUILD_TYPE=Release
    for what in cycles flood flap disk hostile; do build-bench/bench/soak_links "$what"; done
    ;;
  shot)
    build build
    tools/screenshot.sh build/app/kestrum build/kestrum.png
    tools/screenshot.sh build/app/kestrum docs/images/kestrum-en.png --lang en
    SCREENSHOT_TITLE=Plot tools/screenshot.sh build/tools/windowshots docs/images/plot-en.png plot en
    SCREENSHOT_TITLE=Timeline tools/screenshot.sh build/tools/windowshots docs/images/timeline-en.png timeline en
    ;;
  fuzz)
    CXX=clang++ configure build-fuzz -DKESTRUM_FUZZ=ON
    cmake --build build-fuzz --target fuzzers
    run_fuzzers "${2:-240}"
    ;;
  lupdate)
    tools/translations.sh update
    ;;
  format)
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    ;;
  *)
    echo "usage: $0 run|test|sanitize|tsan|package|bench|soak|shot|fuzz [seconds]|lupdate|format" >&2
    exit 2
    ;;
esac
