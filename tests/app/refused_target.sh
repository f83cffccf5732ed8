# Sourced by the program's tests: expect_refused LABEL TARGET COMMAND...
# runs COMMAND, which writes to TARGET (a FIFO, a link to $tmp/outside holding "not ours",
# or a device), and fails unless it ended in time with a non-zero exit and one line, and
# left TARGET, what it points to and no temporary file behind.
expect_refused() {
  local label="$1" at="$2" before status
  shift 2
  before=$(stat -c %F "$at")
  set +e
  timeout 60 "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
  [ "$status" -ne 124 ] || fail "$label: the run hung"
  [ "$status" -ne 0 ] || fail "$label: exit 0"
  [ "$(grep -c "not a regular file" "$tmp/err")" -eq 1 ] || fail "$label: expected one line: $(cat "$tmp/err")"
  [ "$(stat -c %F "$at")" = "$before" ] || fail "$label: it was replaced"
  [ "$(cat "$tmp/outside")" = "not ours" ] || fail "$label: written through"
  [ ! -e "$at.part" ] || fail "$label: a temporary file was left"
}
