#!/usr/bin/env bash
# Set-up and build for Bulwark.
#   ./build.sh run [bulwark flags...]   install what is missing, build the game only, start it
#   ./build.sh test                     install what is missing, build everything, run every test
#   ./build.sh deb                      install what is missing, build build-deb/bulwark_*.deb, lintian it
#   ./build.sh deps LIST...             install what is missing of deps/LIST.txt (play, test, ci, ...)
#   ./build.sh web [--serve [--port N]] install what is missing (deps/web.txt), build the browser build
#                                       into build-web/ (WEB_BUILD_DIR); --serve serves its page
#                                       (serve.js's options follow: --services-url URL ...)
#   ./build.sh web-test                 the browser build's tests: its headless program under Node
#                                       beside the native one, the page in headless Chromium, alone
#                                       and against the development server
#   ./build.sh apk [PAGE_DIR]           install what is missing (deps/android.txt), build the browser
#                                       build and wrap its page (or PAGE_DIR) in build-android/bulwark.apk
# Each verb installs only its own lists: run play, test play and test, deb play and deb, web web,
# apk android (and web, unless given a page).
# Environment: BUILD_DIR (default build), BUILD_TYPE (default Release),
#              SANITIZE=1 for an AddressSanitizer + UBSan build, CMAKE_ARGS for more cache options.
set -euo pipefail
cd "$(dirname "$0")"

# missing_packages LIST...: the packages of deps/LIST.txt that are not installed.
missing_packages() {
  local list pkg
  for list in "$@"; do
    [ -f "deps/$list.txt" ] || { echo "no package list deps/$list.txt" >&2; exit 2; }
    while read -r pkg; do
      [ -z "$pkg" ] && continue
      case "$pkg" in \#*) continue ;; esac
      dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
    done <"deps/$list.txt"
  done
}

# install_missing LIST...: install what is missing of those lists.
install_missing() {
  local missing
  missing=$(missing_packages "$@" | sort -u | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "Missing Debian packages. Install them as root with:" >&2
      echo "  apt-get install -y --no-install-recommends $missing" >&2
      exit 1
    fi
  fi
  echo "Installing: $missing"
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

# quietly COMMAND...: runs a build or a test run with its progress in one line on a terminal
# (a line at each quarter otherwise) and everything else, warnings and errors, in full.
quietly() {
  local tty=0
  [ -t 1 ] && tty=1
  "$@" 2>&1 | awk -v tty="$tty" -v cols="${COLUMNS:-80}" '
    function progress(text) {
      if (tty) { printf "\r\033[K%s", substr(text, 1, cols - 1); shown = 1; fflush() }
    }
    function plain(text) {
      if (shown) { printf "\r\033[K"; shown = 0 }
      print text; fflush()
    }
    /^\[ *[0-9]+%\] / {
      pct = substr($0, 2, index($0, "%") - 2) + 0
      progress("build " $0)
      if (!tty && pct >= next_quarter) { print "build: " pct "%"; fflush(); while (next_quarter <= pct) next_quarter += 25 }
      next
    }
    /^Consolidate compiler generated dependencies/ { next }
    / +Start +[0-9]+: / { next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      gsub(/ \.+ */, " "); gsub(/ +/, " ")
      if ($0 ~ / Passed /) { progress("tests " $1 " passed"); next }
    }
    { plain($0) }
    END { if (shown) printf "\r\033[K" }'
}

# build ON|OFF [target]: configure with the tests on or off (off needs none of deps/test.txt),
# then build the target (default: everything).
build() {
  local dir="${BUILD_DIR:-build}" type="${BUILD_TYPE:-Release}"
  local sanitize=OFF
  [ "${SANITIZE:-0}" = "1" ] && sanitize=ON
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DBULWARK_SANITIZE="$sanitize" -DBUILD_TESTING="$1" \
    ${CMAKE_ARGS:-} >/dev/null
  quietly cmake --build "$dir" -j "$(nproc)" ${2:+--target "$2"}
}

has_display() { [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; }
# True when the flags ask for a run that needs no window.
windowless() { printf '%s\n' "$@" | grep -qx -e '--headless' -e '--help' -e '--version'; }

# build_web: the sources emscripten compiles itself, then the WebAssembly build.
build_web() {
  local dir="${WEB_BUILD_DIR:-build-web}"
  install_missing web
  command -v npm >/dev/null 2>&1 || install_missing web-npm
  tools/web/sources.sh "$dir/sources"
  export NODE_PATH=/usr/share/nodejs  # emscripten's JavaScript passes need Debian's acorn
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBULWARK_WEB_SOURCES="$PWD/$dir/sources" >/dev/null
  quietly cmake --build "$dir" -j "$(nproc)"
}

verb="${1:-}"
[ $# -gt 0 ] && shift
case "$verb" in
  run)
    no_window=0
    if ! has_display && ! windowless "$@"; then
      no_window=1
      echo "No display found: building the game and what 'cmake --install' installs, then stopping" \
        "instead of opening a window. Play without one: ./build.sh run --headless --frames 900 --autoplay" >&2
    fi
    install_missing play
    build OFF bulwark_install_files
    if [ "$no_window" = 1 ]; then
      echo "Built ${BUILD_DIR:-build}/app/bulwark; not started (no display)." >&2
      exit 0
    fi
    exec "${BUILD_DIR:-build}/app/bulwark" "$@"
    ;;
  test)
    install_missing play test
    build ON
    cd "${BUILD_DIR:-build}"
    quietly ctest --output-on-failure -j "$(nproc)"
    ;;
  deb)
    # A packager's build: Release, no tests nor development tools, in a folder of its own; the
    # program in /usr/games, where Debian keeps games.
    install_missing play deb
    BUILD_DIR=build-deb BUILD_TYPE=Release CMAKE_ARGS="-DCMAKE_INSTALL_BINDIR=games ${CMAKE_ARGS:-}" build OFF
    (cd build-deb && quietly cpack -G DEB)
    deb=$(ls build-deb/bulwark_*.deb)
    echo "$deb"
    lintian --info "$deb"
    ;;
  web)
    build_web
    if [ "${1:-}" = "--serve" ]; then
      shift
      exec node tools/web/serve.js "${WEB_BUILD_DIR:-build-web}/page" "$@"
    fi
    ;;
  web-test)
    build_web
    install_missing play test
    build ON bulwark
    build ON bulwark-devserver
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    tests/web/node_reports_test.sh "${BUILD_DIR:-build}/app/bulwark" "${WEB_BUILD_DIR:-build-web}/app/bulwark-headless.js"
    node tests/web/page_test.js "${WEB_BUILD_DIR:-build-web}/page" "${WEB_BUILD_DIR:-build-web}/test-output"
    # The page against the development server: its services through fetch, the promotion clip.
    node tests/web/services_test.js "${WEB_BUILD_DIR:-build-web}/page" "${WEB_BUILD_DIR:-build-web}/test-output" \
      "${BUILD_DIR:-build}/tools/devserver/bulwark-devserver"
    # The game the page test played, verified by the native program.
    "${BUILD_DIR:-build}/app/bulwark" --replay "${WEB_BUILD_DIR:-build-web}/test-output/page.bwr" --headless --verify
    ;;
  apk)
    install_missing android
    page=${1:-}
    if [ -z "$page" ]; then
      build_web
      page="${WEB_BUILD_DIR:-build-web}/page"
    fi
    platform/android/build_apk.sh "$page" build-android
    ;;
  deps)
    [ $# -gt 0 ] || { echo "usage: $0 deps LIST... (the names of deps/*.txt)" >&2; exit 2; }
    install_missing "$@"
    ;;
  *)
    echo "usage: $0 run [bulwark flags...] | test | deb | deps LIST... | web [--serve [--port N]] | web-test | apk [PAGE_DIR]" >&2
    exit 2
    ;;
esac
