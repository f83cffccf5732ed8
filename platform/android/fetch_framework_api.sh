#!/usr/bin/env bash
# fetch_framework_api.sh DIR: puts the platform's API listing (api/current.txt) in DIR, from
# Debian's source package of the same release as the installed framework-res (the listing
# is in no binary package). Only that file is kept; it is fetched once per DIR.
set -euo pipefail
dir=$1
[ -s "$dir/current.txt" ] && exit 0
version=$(dpkg-query -W -f='${source:Version}' android-framework-res)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A source list of its own for this step alone: the machine's apt setup is left as it is.
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial"
cat >"$work/parts/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts"
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_options[@]}" -qq update
(cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only \
  "android-platform-frameworks-base=$version" 2>/dev/null)
mkdir -p "$dir"
tar -xJf "$work"/android-platform-frameworks-base_*.orig.tar.xz -C "$work" api/current.txt
mv "$work/api/current.txt" "$dir/current.txt"
