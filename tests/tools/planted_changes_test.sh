#!/usr/bin/env bash
# The balance gate fails on each change to the tables that the design would not accept, and
# says which figure moved: prices a fifth or ten times the shipped ones, a flat stage table,
# a second stage as dense as the peak, a first stage as crowded as the format allows (every
# point every second: still won, the stage being short), and a first stage nobody can win
# (a battery that holds no charge).
# Usage: planted_changes_test.sh path/to/bulwark-balance SOURCE_DIR
set -euo pipefail
lab="$1"
src="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
stages="$src/content/stages.json"
record() { sed -n "$(($1 + 1))p" "$stages" | sed 's/,$//'; }  # stage N's record, one a line

# plant NAME EXPECTED: the folder $tmp/NAME holds a copy of the shipped content to change.
plant() { mkdir "$tmp/$1" && cp "$src"/content/*.json "$tmp/$1/"; }
plant cheap && sed -i 's/"priceFactor": 50/"priceFactor": 10/' "$tmp/cheap/upgrades.json"
plant dear && sed -i 's/"priceFactor": 50/"priceFactor": 500/' "$tmp/dear/upgrades.json"
plant flat && { echo '['; for i in $(seq 23); do echo "  $(record 12),"; done; echo "  $(record 12)"; echo ']'; } >"$tmp/flat/stages.json"
plant dense2 && sed -i "3s/.*/  $(record 24),/" "$tmp/dense2/stages.json"
plant crowded1 && sed -i '2s/.*/  {"s1": 1, "s2": 1, "s3": 1, "s4": 1, "s5": 1, "s6": 1, "s7": 1, "s8": 1, "bT": 0},/' \
  "$tmp/crowded1/stages.json"
plant unwinnable && sed -i 's/"base": 14.0, "step": 0.2/"base": 0, "step": 0/; s/"base": 0.5, "step": 0.05/"base": 0, "step": 0/' \
  "$tmp/unwinnable/upgrades.json"

status=0
for change in "cheap:buyer /gamesPerUpgrade/5" "dear:buyer /gamesPerUpgrade/5" "flat:casual /bulletsOnScreenByStage/1" \
  "dense2:casual /bulletsOnScreenByStage/2" "crowded1:casual /bulletsOnScreenByStage/1" \
  "unwinnable:casual /firstGameClearedStage1"; do
  name=${change%%:*}
  expected=${change#*:}
  cmp -s "$tmp/$name/stages.json" "$stages" && cmp -s "$tmp/$name/upgrades.json" "$src/content/upgrades.json" && {
    echo "FAIL: $name changed nothing" >&2
    status=1
  }
  set +e
  "$lab" --bounds "$src/tools/balance/bounds.json" --content "$tmp/$name" --jobs 2 --out "$tmp/out-$name" \
    >"$tmp/$name.log" 2>&1
  code=$?
  set -e
  if [ "$code" -ne 3 ] || ! grep -q "out of bounds: $expected" "$tmp/$name.log"; then
    echo "FAIL: the gate let '$name' through (status $code, expected a line naming '$expected'):" >&2
    grep -E "out of bounds|within" "$tmp/$name.log" >&2 || tail -5 "$tmp/$name.log" >&2
    status=1
  else
    echo "$name: $(grep -c 'out of bounds:' "$tmp/$name.log") figures out of bounds"
  fi
done
exit $status
