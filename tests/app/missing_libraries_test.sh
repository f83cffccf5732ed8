#!/usr/bin/env bash
# A machine without the libraries the program opens at run time (SDL and its two, libcurl):
# --version and a headless run map none of them; without SDL a window is refused with one
# line that says what is missing; without libcurl the services fail with the reason and
# play goes on.
# Usage: missing_libraries_test.sh path/to/bulwark path/to/hide-libraries.so
set -euo pipefail
bin="$1"
hide="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The preloaded hider is not built with the sanitizers; their runtime need not come first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

for run in "--version" "--headless --frames 30 --data-dir $tmp/maps"; do
  # shellcheck disable=SC2086
  LD_DEBUG=files "$bin" $run >/dev/null 2>"$tmp/loaded"
  grep -q "libsqlite3" "$tmp/loaded" || fail "$run: LD_DEBUG listed no libraries: the check below proves nothing"
  ! grep -E -o "lib(SDL2[a-z_]*-2\.0|curl|mpv)\.so[.0-9]*" "$tmp/loaded" | sort -u | grep . ||
    fail "$run mapped the libraries above"
done

for library in libSDL2-2.0.so.0 libSDL2_ttf-2.0.so.0 libSDL2_mixer-2.0.so.0; do
  set +e
  BULWARK_HIDE_LIBRARIES="$library" LD_PRELOAD="$hide" "$bin" --frames 1 --data-dir "$tmp/window" \
    >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "without $library: exit status $status, expected 2 ($(cat "$tmp/err"))"
  # A debug build also echoes its log; the program's own word is one line.
  [ "$(grep -c "^bulwark: " "$tmp/err")" -eq 1 ] || fail "without $library: expected one line, got: $(cat "$tmp/err")"
  grep -q "cannot play in a window: no $library here (.*); run with --headless" "$tmp/err" ||
    fail "without $library: $(cat "$tmp/err")"
done

# Without libcurl the promotion list's fetch fails with the reason, and the run plays on
# as it does offline (a port nobody listens on would fail it too, with another reason).
BULWARK_HIDE_LIBRARIES="libcurl.so.4" LD_PRELOAD="$hide" "$bin" --headless --frames 2000 --autoplay \
  --services-url https://127.0.0.1:9 --debug-log --data-dir "$tmp/offline" --report "$tmp/report.json" >/dev/null 2>"$tmp/err" ||
  fail "without libcurl the run failed: $(cat "$tmp/err")"
grep -q "cross-promotion: fetching the list failed: no HTTPS library here (libcurl.so.4" "$tmp/offline/bulwark.log" ||
  fail "without libcurl the log says: $(grep -i "cross-promotion" "$tmp/offline/bulwark.log")"
grep -q '"frames": *2000' "$tmp/report.json" || fail "without libcurl the run stopped short: $(cat "$tmp/report.json")"
echo "missing libraries: ok"
