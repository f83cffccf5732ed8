#!/usr/bin/env bash
# The files the program writes are its own: a FIFO, a link or a device where one of them
# goes is refused with one line and left as it is, and play goes on.
# Usage: own_files_test.sh path/to/bulwark
set -euo pipefail
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/refused_target.sh"

# Plants $1 (fifo, symlink, device) at $2; the symlink points at $tmp/outside.
plant() {
  case "$1" in
    fifo) mkfifo "$2" ;;
    symlink) ln -s "$tmp/outside" "$2" ;;
    device) mknod "$2" c 1 3 2>/dev/null || return 1 ;;
  esac
}
kind() { stat -c %F "$1"; }

# Appended files (the analytics log, the run's log): a FIFO there would block the frame
# thread on open; the run must end in time, say so once and still save progress.
for name in analytics.jsonl bulwark.log; do
  for what in fifo symlink; do
    dir="$tmp/append-$name-$what"
    mkdir -p "$dir"
    printf 'not ours' >"$tmp/outside"
    plant "$what" "$dir/$name"
    before=$(kind "$dir/$name")
    set +e
    timeout 60 "$bin" --headless --start --frames 300 --data-dir "$dir" >"$tmp/out" 2>"$tmp/err"
    status=$?
    set -e
    [ "$status" -ne 124 ] || fail "$name as a $what: the run hung"
    [ "$status" -eq 0 ] || fail "$name as a $what: exit $status: $(cat "$tmp/err")"
    [ "$(grep -c "$name" "$tmp/err")" -eq 1 ] || fail "$name as a $what: expected one line naming it: $(cat "$tmp/err")"
    [ "$(kind "$dir/$name")" = "$before" ] || fail "$name as a $what was replaced"
    [ "$(cat "$tmp/outside")" = "not ours" ] || fail "$name as a $what: written through"
    grep -q "ran 300 frames" "$tmp/out" || fail "$name as a $what: play did not go on"
  done
done

# --record, --bug-report and --report replace only a regular file or nothing.
for option in --record --bug-report --report; do
  for what in fifo symlink device; do
    at="$tmp/target-$what${option}"
    printf 'not ours' >"$tmp/outside"
    plant "$what" "$at" || continue
    expect_refused "$option onto a $what" "$at" "$bin" --headless --frames 5 --data-dir "$tmp/data" "$option" "$at"
  done
  "$bin" --headless --frames 5 --data-dir "$tmp/data" "$option" "$tmp/plain$option" >/dev/null 2>&1 ||
    fail "$option onto nothing failed"
  [ -f "$tmp/plain$option" ] || fail "$option wrote nothing"
done
# Two launches on one data folder: the second says so in one line, plays, and writes
# nothing there; every event number in the folder's log is used once.
dir="$tmp/shared"
"$bin" --headless --autoplay --frames 100000000 --data-dir "$dir" >/dev/null 2>&1 &
first=$!
for _ in $(seq 300); do [ -s "$dir/analytics.jsonl" ] && break; sleep 0.1; done
[ -s "$dir/analytics.jsonl" ] || fail "the first launch logged no event"
set +e
timeout 60 "$bin" --headless --autoplay --frames 3000 --data-dir "$dir" >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
kill -TERM "$first"
wait "$first" || true
[ "$status" -eq 0 ] || fail "the second launch: exit $status: $(cat "$tmp/err")"
# One line says so; a debug build's info lines may stand around it.
[ "$(grep -c "another copy of the game is using" "$tmp/err")" -eq 1 ] &&
  ! grep -qi "error" "$tmp/err" || fail "the second launch was not told plainly: $(cat "$tmp/err")"
grep -q "ran 3000 frames" "$tmp/out" || fail "the second launch did not play"
seqs=$(grep -o '"seq":[0-9]*' "$dir/analytics.jsonl")
[ "$(echo "$seqs" | sort | uniq -d | wc -l)" -eq 0 ] || fail "event numbers used twice: $(echo "$seqs" | sort | uniq -d)"
echo "own files: ok"
