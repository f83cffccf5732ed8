#!/usr/bin/env bash
# The bot's seeded 15-minute games end exactly as the kept reports say. A change that is
# meant to leave play alone must leave these files alone; one that changes play on purpose
# records them again with the command below and says why in its commit.
#   bulwark --headless --frames 27000 --autoplay --seed S --data-dir EMPTY --report seedS.json
# Usage: seeded_reports_test.sh path/to/bulwark path/to/reports
set -euo pipefail
bin="$1"
kept="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for file in "$kept"/seed*.json; do
  seed=$(basename "$file" .json)
  seed=${seed#seed}
  mkdir "$tmp/$seed"
  "$bin" --headless --frames 27000 --autoplay --seed "$seed" --data-dir "$tmp/$seed" \
    --report "$tmp/$seed.json" >/dev/null 2>&1
  if ! diff -u "$file" "$tmp/$seed.json"; then
    echo "FAIL: seed $seed no longer ends as kept" >&2
    status=1
  fi
done
exit $status
