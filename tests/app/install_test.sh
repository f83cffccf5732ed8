#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, checked file by file, and the desktop files validated.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1" id="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

[ -x "$prefix/bin/bulwark" ] || fail "bin/bulwark missing or not executable"
! readelf -S "$prefix/bin/bulwark" | grep -qE '\.symtab|\.debug_' || fail "the installed program is not stripped"
"$prefix/bin/bulwark" --version | grep -q '^bulwark ' || fail "the installed program does not run"

desktop="$prefix/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no $metainfo"
! grep -q '@PROJECT_VERSION@' "$metainfo" || fail "the metainfo's version was not filled in"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $metainfo"
# A store shows what the game does with ads and play statistics, and its pictures.
for tag in 'id="money-advertising"' 'id="social-info"' '<screenshot type="default">'; do
  grep -q "$tag" "$metainfo" || fail "the metainfo has no $tag"
done

for size in 16 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no icon $png"
  # The PNG header names its width and height (bytes 16-23, big-endian).
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

man="$prefix/share/man/man6/bulwark.6.gz"
[ -f "$man" ] || fail "no man page $man"
zcat "$man" >"$prefix/man.txt"
grep -q 'headless' "$prefix/man.txt" || fail "the man page does not list the options"
for section in KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^\.SH \"\?$section\"\?\$" "$prefix/man.txt" || fail "the man page has no $section section"
done
! grep -E "TEXT|Excludes:|Needs:" "$prefix/man.txt" || fail "the man page shows the parser's type tags"
rm "$prefix/man.txt"

for file in stages.json upgrades.json particles.json; do
  [ -f "$prefix/share/bulwark/content/$file" ] || fail "no content file share/bulwark/content/$file"
  [ -f "$prefix/share/bulwark/content/tuned/$file" ] || fail "no content file share/bulwark/content/tuned/$file"
done
# The installed program plays the installed files: a broken one is named at start-up.
echo '[' >"$prefix/share/bulwark/content/stages.json"
data=$(mktemp -d)
"$prefix/bin/bulwark" --headless --frames 2 --data-dir "$data" 2>"$data/err" >/dev/null || fail "the installed program does not play"
grep -q "share/bulwark/content/stages.json:" "$data/err" || fail "the installed stage table was not read: $(cat "$data/err")"
rm -rf "$data"

for file in copyright changelog.gz; do
  [ -s "$prefix/share/doc/bulwark/$file" ] || fail "no share/doc/bulwark/$file"
done

# Nothing else: every installed file is one of the above.
count=$(find "$prefix" -type f | wc -l)
[ "$count" -eq 20 ] || fail "expected 20 installed files, found $count: $(find "$prefix" -type f)"
echo "install: ok"
