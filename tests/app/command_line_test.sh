#!/usr/bin/env bash
# The program as a command-line tool: --version, a wrong option, where the logs go.
# Usage: command_line_test.sh path/to/bulwark
set -euo pipefail
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$("$bin" --version)
[[ "$version" =~ ^bulwark\ [0-9]+\.[0-9]+\.[0-9]+( \(build [0-9a-f]{12}(-dirty)?\))?$ ]] || fail "--version printed: $version"

for wrong in "--no-such-flag" "--frames many" "--seed"; do
  set +e
  # shellcheck disable=SC2086
  "$bin" $wrong >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$wrong: exit status $status, expected 2"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$wrong: expected one line, got: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$wrong: printed to stdout"
done
grep -q -- "--no-such-flag" <(set +e; "$bin" --no-such-flag 2>&1) || fail "the wrong option is not named"

help=$("$bin" --help)
grep -q "bulwark.log" <<<"$help" || fail "--help does not say where the log is"
# Named as called, not by the folder it was called from; values by their words, not the parser's types.
grep -qx "Usage: $(basename "$bin") \[OPTIONS\]" <<<"$help" || fail "--help's usage line: $(grep Usage <<<"$help")"
! grep -E "TEXT|INT|FLOAT|Excludes:|Needs:" <<<"$help" || fail "--help shows the parser's type tags"

# Each run logs to the state folder; five runs' logs are kept.
for _ in 1 2 3 4 5 6; do
  XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data" "$bin" --headless --frames 2 --debug-log >/dev/null 2>&1
done
[ -s "$tmp/state/bulwark/bulwark.log" ] || fail "no log in \$XDG_STATE_HOME/bulwark"
[ -f "$tmp/state/bulwark/bulwark.log.4" ] || fail "earlier runs' logs not kept"
[ ! -e "$tmp/state/bulwark/bulwark.log.5" ] || fail "more than five runs' logs kept"
[ -f "$tmp/data/bulwark/settings.sqlite3" ] || fail "progress not in \$XDG_DATA_HOME/bulwark"

# A run given --data-dir keeps its log there and leaves the state folder alone.
XDG_STATE_HOME="$tmp/state2" "$bin" --headless --frames 2 --data-dir "$tmp/dir" >/dev/null 2>&1
[ -f "$tmp/dir/bulwark.log" ] || fail "no log in --data-dir"
[ ! -e "$tmp/state2" ] || fail "a --data-dir run wrote to the state folder"
# The video library is opened by the first clip a window plays: a headless run never maps it.
LD_DEBUG=files "$bin" --headless --frames 60 --data-dir "$tmp/headless" >/dev/null 2>"$tmp/loaded"
grep -q "libsqlite3" "$tmp/loaded" || fail "LD_DEBUG listed no libraries: the check below proves nothing"
! grep -q "libmpv" "$tmp/loaded" || fail "a headless run mapped the video library"
echo "command line: ok"
