#!/usr/bin/env bash
# The browser build's page as the Android package holds and serves it, in headless Chromium:
# the assets taken out of the package, served through the activity's own AssetServer (its dex
# translated for the JVM, PageServer), and the game must start and its service worker take
# control. Needs what the browser build's page test needs (chromium, tests/web's npm packages).
# usage: page_test.sh ANDROID_BUILD_DIR (as ./build.sh apk leaves it: bulwark.apk, stage/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "${1:?usage: page_test.sh ANDROID_BUILD_DIR}" && pwd)
work="$out/page-test"
rm -rf "$work" && mkdir -p "$work/classes" "$work/unpacked"
(cd "$work/unpacked" && python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall()' "$out/bulwark.apk")
PYTHON=/usr/bin/python3 enjarify -f -o "$work/activity.jar" "$out/stage/classes.dex" >/dev/null
javac -d "$work/classes" -cp "$work/activity.jar" $(find "$here/fakes" -name '*.java') "$here/PageServer.java"
java -cp "$work/classes:$work/activity.jar" dev.bulwark.game.PageServer "$work/unpacked/assets" >"$work/url" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$work/url" ] && break; sleep 0.2; done
node "$here/page_boot.js" "$(cat "$work/url")" "$work/profile"
