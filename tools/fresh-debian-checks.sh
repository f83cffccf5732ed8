#!/usr/bin/env bash
# The README's set-up, install and packaging commands, each on a fresh Debian 12 root
# (tools/fresh-debian.sh), as a newcomer, a packager and a player would run them:
#   newcomer  ./build.sh run with no display, cmake --install --strip, the installed game plays
#   packager  ./build.sh deb (lintian without errors), apt install of the package, it plays
#   player    the package alone on another fresh root: it plays, a window opens on another font
#             family, and with no font at all the error says what to install
#   ci        .ci/run (the longest: three builds)
# Usage: [CHECKS_OUT=dir] tools/fresh-debian-checks.sh [newcomer] [packager] [player] [ci]
#        (default: the first three; player takes the package the packager check made)
# Needs root and debootstrap. On four cores: newcomer 4 to 7 min, packager 4 to 5, player 1.5
# to 2.5; ci took 16.5 min on eight.
set -euo pipefail
cd "$(dirname "$0")/.."
checks=("$@")
[ ${#checks[@]} -gt 0 ] || checks=(newcomer packager player)
# The package and the player's screenshot are handed over in CHECKS_OUT (kept), else in a
# folder of the run's own.
if [ -n "${CHECKS_OUT:-}" ]; then
  out=$CHECKS_OUT
  mkdir -p "$out"
else
  out=$(mktemp -d /var/tmp/bulwark-checks.XXXXXX)
  trap 'rm -rf "$out"' EXIT
fi

newcomer() {
  tools/fresh-debian.sh bash -euo pipefail -c '
    ./build.sh run 2>&1 | tee /tmp/run.log
    head -1 /tmp/run.log | grep -q "^No display found" || { echo "FAIL: the missing display was not said first"; exit 1; }
    cmake --install build --prefix ~/.local --strip
    ~/.local/bin/bulwark --headless --frames 30
    ls -l ~/.local/bin/bulwark
    for pkg in xvfb ffmpeg clang-14 libgtest-dev; do
      ! dpkg -s "$pkg" >/dev/null 2>&1 || { echo "FAIL: ./build.sh run installed $pkg"; exit 1; }
    done'
}

packager() {
  OUT="$out" tools/fresh-debian.sh bash -euo pipefail -c '
    ./build.sh deb 2>&1 | tee /tmp/deb.log
    ! grep -E "^(E|W):" /tmp/deb.log || { echo "FAIL: lintian reports errors or warnings"; exit 1; }
    for pkg in xvfb ffmpeg; do  # the build with tests off needs neither
      ! dpkg -s "$pkg" >/dev/null 2>&1 || { echo "FAIL: ./build.sh deb installed $pkg"; exit 1; }
    done
    apt install -y ./build-deb/bulwark_0.1.0_amd64.deb  # as the README says
    useradd -m player
    su - player -c "bulwark --headless --frames 30"
    cp build-deb/bulwark_*.deb /out/'
}

player() {
  local deb
  deb=$(ls "$out"/bulwark_*.deb 2>/dev/null) || { echo "player: run the packager check first" >&2; return 1; }
  FILES="$deb" OUT="$out" tools/fresh-debian.sh bash -euo pipefail -c '
    apt-get update -q
    cd /tmp && apt install -y ./bulwark_*.deb
    useradd -m player
    su - player -c "bulwark --headless --frames 30"
    su - player -c "bulwark --help" | grep -x "Usage: bulwark \[OPTIONS\]" || { echo "FAIL: --help usage"; exit 1; }
    zcat /usr/share/man/man6/bulwark.6.gz | grep -q "^\.SH KEYS" || { echo "FAIL: no KEYS in the man page"; exit 1; }
    # Another font family only: the window opens all the same.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q xvfb xauth libgl1-mesa-dri fonts-liberation2
    dpkg --purge --force-depends fonts-dejavu-core
    su - player -c "xvfb-run -a bulwark --screenshot /tmp/shot.png --at-frame 30" || { echo "FAIL: no window without DejaVu"; exit 1; }
    [ -s /tmp/shot.png ] || { echo "FAIL: no screenshot"; exit 1; }
    cp /tmp/shot.png /out/other-font.png
    # No font at all: one line that says what is missing and what to install.
    dpkg --purge --force-depends fonts-liberation2
    set +e
    su - player -c "xvfb-run -a bulwark --screenshot /tmp/none.png --at-frame 30" >/tmp/none.log 2>&1
    status=$?
    set -e
    cat /tmp/none.log
    [ "$status" -eq 2 ] && grep -q "no font to draw the game.s text.*fonts-dejavu-core" /tmp/none.log ||
      { echo "FAIL: without fonts: status $status"; exit 1; }'
}

ci() { tools/fresh-debian.sh bash .ci/run; }

for check in "${checks[@]}"; do
  echo "== fresh Debian 12: $check =="
  start=$SECONDS
  "$check"
  echo "== $check: ok in $((SECONDS - start)) s =="
done
