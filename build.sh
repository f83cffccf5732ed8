#!/usr/bin/env bash
# Set-up and build for Bulwark.
#   ./build.sh run [bulwark flags...]   install what is missing, build the game only, start it
#   ./build.sh test                     install what is missing, build everything, run every test
#   ./build.sh deps LIST...             install what is missing of deps/LIST.txt (play, test, ci, ...)
# Each verb installs only its own lists: run play, test play and test.
# Environment: BUILD_DIR (default build), BUILD_TYPE (default RelWithDebInfo),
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

# build [target]: configure, then build the target (default: everything, tests included).
build() {
  local dir="${BUILD_DIR:-build}" type="${BUILD_TYPE:-RelWithDebInfo}"
  local sanitize=OFF
  [ "${SANITIZE:-0}" = "1" ] && sanitize=ON
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DBULWARK_SANITIZE="$sanitize" ${CMAKE_ARGS:-} >/dev/null
  cmake --build "$dir" -j "$(nproc)" ${1:+--target "$1"}
}

verb="${1:-}"
[ $# -gt 0 ] && shift
case "$verb" in
  run)
    install_missing play
    build bulwark
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ! printf '%s\n' "$@" | grep -q -- '--headless'; then
      echo "No display found: run headless with ./build.sh run --headless --frames 900 --autoplay, or start an X server (e.g. xvfb-run ./build.sh run)." >&2
      exit 1
    fi
    exec "${BUILD_DIR:-build}/app/bulwark" "$@"
    ;;
  test)
    install_missing play test
    build
    cd "${BUILD_DIR:-build}"
    ctest --output-on-failure -j "$(nproc)"
    ;;
  deps)
    [ $# -gt 0 ] || { echo "usage: $0 deps LIST... (the names of deps/*.txt)" >&2; exit 2; }
    install_missing "$@"
    ;;
  *)
    echo "usage: $0 run [bulwark flags...] | test | deps LIST..." >&2
    exit 2
    ;;
esac
