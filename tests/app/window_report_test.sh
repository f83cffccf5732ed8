#!/usr/bin/env bash
# A windowed run's --report (the game's summary plus what its frames cost) and --screenshot.
# Usage: window_report_test.sh path/to/bulwark (under run_under_xvfb.sh)
set -euo pipefail
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/refused_target.sh"

"$bin" --autoplay --frames 90 --data-dir "$tmp/data" --no-analytics --report "$tmp/report.json" >/dev/null 2>&1 ||
  fail "the windowed run exited with status $?"
[ -s "$tmp/report.json" ] || fail "no report written"
python3 - "$tmp/report.json" <<'PY' || fail "report: $(cat "$tmp/report.json")"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["frames"] == 90 and r["booted"], "the run's own figures"
w = r["window"]
ms = w["frameMs"]
assert w["framesCounted"] == 90
assert 0 < w["firstFrameMs"] < 60000, w
assert 0 < ms["median"] <= ms["p95"] <= ms["p99"] <= ms["worst"], ms
assert 0 <= ms["over33ms"] <= 90
o = w["overdraw"]
# The world is not drawn while the boot's opaque screens hide it: a part of the 90 frames.
assert o["world"] > 0.1 and o["ui"] > 0.1 and o["particles"] >= 0, o
assert abs(o["total"] - (o["world"] + o["particles"] + o["ui"])) < 0.005 and o["worstFrame"] >= o["total"] - 0.005, o
PY

# A recording replayed in a window reports what its frames cost too.
"$bin" --headless --autoplay --frames 60 --data-dir "$tmp/rec" --no-analytics --record "$tmp/run.bwr" >/dev/null 2>&1 ||
  fail "recording a run failed"
"$bin" --replay "$tmp/run.bwr" --speed 8 --report "$tmp/replayed.json" >/dev/null 2>&1 || fail "the windowed replay failed"
python3 - "$tmp/replayed.json" <<'PY' || fail "replay report: $(cat "$tmp/replayed.json")"
import json, sys
r = json.load(open(sys.argv[1]))
w = r["window"]
assert w["framesCounted"] > 0 and w["frameMs"]["median"] > 0 and w["firstFrameMs"] > 0, w
PY

# --screenshot replaces only a regular file or nothing: a FIFO or a link there is refused in
# one line with a non-zero exit, and left as it is.
printf 'not ours' >"$tmp/outside"
mkfifo "$tmp/fifo.png"
ln -s "$tmp/outside" "$tmp/link.png"
for at in "$tmp/fifo.png" "$tmp/link.png"; do
  expect_refused "--screenshot onto $at" "$at" "$bin" --frames 3 --data-dir "$tmp/data" --no-analytics --screenshot "$at"
done
"$bin" --frames 3 --data-dir "$tmp/data" --no-analytics --screenshot "$tmp/shot.png" >/dev/null 2>&1 ||
  fail "--screenshot onto nothing failed"
[ "$(head -c 4 "$tmp/shot.png" | tail -c 3)" = "PNG" ] || fail "--screenshot wrote no picture"
echo "window report: ok"
