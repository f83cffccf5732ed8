#!/usr/bin/env bash
# Fills DIR with the C sources the WebAssembly build compiles itself: SQLite's
# amalgamation (sqlite3.c, made from Debian's source package with tclsh) and zlib.
# The deb-src lists live in DIR alone; the machine's apt sources are left as they are.
set -euo pipefail
dir="$(realpath -m "${1:?usage: sources.sh DIR}")"
[ -f "$dir/sqlite/sqlite3.c" ] && [ -f "$dir/zlib/zlib.h" ] && exit 0
work="$dir/.download"
rm -rf "$work"
mkdir -p "$work/lists/partial"
cat >"$work/src.sources" <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
apt_src() {
  apt-get -q -o Dir::Etc::SourceList="$work/src.sources" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$work/lists" -o Debug::NoLocking=1 "$@"
}
echo "Fetching the SQLite and zlib sources from Debian's source packages"
apt_src update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
(cd "$work" && apt_src source --download-only sqlite3 zlib >>"$work/apt.log" 2>&1) || { cat "$work/apt.log" >&2; exit 1; }

mkdir -p "$work/sqlite-src" "$dir/sqlite"
tar xJf "$work"/sqlite3_*.orig.tar.xz -C "$work/sqlite-src" --strip-components=1
(cd "$work/sqlite-src" && ./configure >/dev/null && make sqlite3.c >/dev/null)
cp "$work/sqlite-src/sqlite3.c" "$work/sqlite-src/sqlite3.h" "$dir/sqlite/"

mkdir -p "$dir/zlib"
tar xjf "$work"/zlib_*.orig.tar.bz2 -C "$dir/zlib" --strip-components=1
rm -rf "$work"
