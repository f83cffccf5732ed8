#!/usr/bin/env bash
# A window on a machine without a sound device: one warning line says so, with what the
# sound libraries said gathered into it; none of their lines reach the log on their own.
# Usage: no_sound_test.sh path/to/bulwark path/to/run_under_xvfb.sh
set -euo pipefail
bin="$1"
xvfb="$2"
if [ -e /dev/snd ]; then
  echo "SKIPPED: this machine has a sound device" >&2
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Debug lines on, as in a debug build: that is where the libraries' lines used to land.
set +e
timeout 120 "$xvfb" "$bin" --debug-log --screenshot "$tmp/shot.png" --data-dir "$tmp/data" \
  --bug-report "$tmp/report.txt" >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || fail "exit $status: $(cat "$tmp/err")"
[ "$(grep -ci "sound" "$tmp/err")" -eq 1 ] || fail "expected one line about sound: $(cat "$tmp/err")"
grep -q "^warning: no sound device: playing silently" "$tmp/err" || fail "not a warning: $(cat "$tmp/err")"
! grep -i "^error:.*sound" "$tmp/err" || fail "the missing device is called an error"
! grep -E "^log (SDL|ALSA) " "$tmp/report.txt" || fail "the libraries' own lines are in the bug report"
grep -q "^log no sound device: playing silently" "$tmp/report.txt" || fail "the bug report lacks the warning"
echo "no sound: ok"
