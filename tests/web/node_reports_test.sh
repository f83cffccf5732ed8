#!/usr/bin/env bash
# The WebAssembly build's headless program under Node plays the same games as the native
# one: three seeds and two bot profiles end in byte-identical reports, and a recording
# made by either verifies with --verify in the other.
# Usage: node_reports_test.sh path/to/bulwark path/to/bulwark-headless.js
set -euo pipefail
native="$1"
web=(node "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frames=9000  # five minutes of play: stages won, games lost, revives, shop visits
status=0
for bot in perfect casual; do
  for seed in 1 2 3; do
    run="$tmp/$bot-$seed"
    mkdir -p "$run/native" "$run/web"
    "$native" --headless --frames $frames --autoplay --bot $bot --seed $seed --data-dir "$run/native" \
      --report "$run/native.json" >/dev/null 2>&1
    "${web[@]}" --headless --frames $frames --autoplay --bot $bot --seed $seed --data-dir "$run/web" \
      --report "$run/web.json" >/dev/null 2>&1
    if cmp -s "$run/native.json" "$run/web.json"; then
      echo "ok: $bot seed $seed"
    else
      diff -u "$run/native.json" "$run/web.json" || true
      echo "FAIL: $bot seed $seed plays differently under Node" >&2
      status=1
    fi
  done
done

# Recordings cross over: each program verifies the other's.
mkdir -p "$tmp/rec-native" "$tmp/rec-web"
"$native" --headless --frames 3000 --autoplay --bot skilled --seed 11 --data-dir "$tmp/rec-native" \
  --record "$tmp/native.bwr" >/dev/null 2>&1
"${web[@]}" --headless --frames 3000 --autoplay --bot buyer --seed 12 --data-dir "$tmp/rec-web" \
  --record "$tmp/web.bwr" >/dev/null 2>&1
# verifies WHAT RECORDING PROGRAM...: the program replays the recording and finds it the same.
verifies() {
  local what="$1" recording="$2"
  shift 2
  if "$@" --replay "$recording" --headless --verify >"$tmp/verify.txt" 2>&1; then
    echo "ok: $what verifies"
  else
    cat "$tmp/verify.txt"
    echo "FAIL: $what does not verify" >&2
    status=1
  fi
}
verifies "a native recording under Node" "$tmp/native.bwr" "${web[@]}"
verifies "a Node recording natively" "$tmp/web.bwr" "$native"
exit $status
