#!/usr/bin/env bash
# build_apk.sh PAGE_DIR OUT_DIR: wraps the browser build in PAGE_DIR (the folder a web server
# would serve) in the Android package OUT_DIR/bulwark.apk, signed, and checks the result.
# Made with Debian's own tools: aapt against framework-res (API 29), smali for the activity
# (Debian has no Java-to-dex compiler), zipalign and apksigner.
#
# Signing: with a debug key made on first use and kept outside the repository, in
# ${XDG_CONFIG_HOME:-~/.config}/bulwark/ (android-debug.p12, its password in
# android-debug.pass, readable by its owner alone). To sign with one's own key instead:
#   BULWARK_APK_KEYSTORE=release.p12 BULWARK_APK_KEY_ALIAS=name \
#   BULWARK_APK_KEYSTORE_PASS=file:release.pass ./build.sh apk
# (BULWARK_APK_KEYSTORE_PASS takes apksigner's forms: pass:..., env:VAR, file:PATH, stdin).
# OUT_DIR/bulwark-unsigned.apk, aligned, is left for signing by other means.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -ne 2 ]; then
  echo "usage: $0 PAGE_DIR OUT_DIR" >&2
  exit 2
fi
[ -f "$1/index.html" ] || { echo "build_apk: $1/index.html is missing: not a page folder" >&2; exit 1; }
page=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
framework=/usr/share/android-framework-res/framework-res.apk

# The project's version: 1.2.3 is versionName "1.2.3" and versionCode 10203.
version=$(sed -n 's/^project(bulwark VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "build_apk: no version in $root/CMakeLists.txt" >&2; exit 1; }
IFS=. read -r major minor patch <<<"$version"
code=$((major * 10000 + minor * 100 + patch))

stage="$out/stage"
rm -rf "$stage" "$out/bulwark-unaligned.apk"
mkdir -p "$stage/assets"
sed -e "s/@VERSION_NAME@/$version/" -e "s/@VERSION_CODE@/$code/" "$here/AndroidManifest.xml" >"$stage/AndroidManifest.xml"
cp -r "$here/res" "$stage/res"
# Links in the page are followed: the package holds what they point at.
cp -rL "$page" "$stage/assets/web"

echo "== icons =="
# The icon writer needs only the compiler and stb: built here, not through the game's build.
"${CXX:-c++}" -std=c++20 -O1 -I"$root" "$root/app/IconWriter.cpp" "$root/game/content/IconArt.cpp" \
  $(pkg-config --cflags --libs stb) -o "$out/bulwark_icons"
"$out/bulwark_icons" --android "$stage/res"

echo "== activity =="
"$here/fetch_framework_api.sh" "$out/framework-api"
python3 "$here/framework_refs.py" "$out/framework-api/current.txt" "$here/smali"
smali assemble --api 24 -o "$stage/classes.dex" "$here/smali"

echo "== package =="
aapt package -f -M "$stage/AndroidManifest.xml" -S "$stage/res" -I "$framework" -F "$out/bulwark-unaligned.apk"
# Added by name rather than by aapt's asset folder, which skips names it takes for a version
# control's (dot files, folders starting with "_"): every file of the page goes in.
(cd "$stage" && aapt add "$out/bulwark-unaligned.apk" classes.dex >/dev/null &&
  find assets -type f -print0 | sort -z | xargs -0 aapt add "$out/bulwark-unaligned.apk" >/dev/null)
zipalign -f -p 4 "$out/bulwark-unaligned.apk" "$out/bulwark-unsigned.apk"
rm "$out/bulwark-unaligned.apk"

echo "== sign =="
keystore=${BULWARK_APK_KEYSTORE:-}
alias=${BULWARK_APK_KEY_ALIAS:-}
pass=${BULWARK_APK_KEYSTORE_PASS:-}
if [ -z "$keystore" ]; then
  keys="${XDG_CONFIG_HOME:-$HOME/.config}/bulwark"
  keystore="$keys/android-debug.p12"
  alias=bulwark-debug
  pass="file:$keys/android-debug.pass"
  if [ ! -f "$keystore" ]; then
    echo "Making a debug key in $keystore"
    mkdir -p "$keys"
    (umask 077 && head -c 18 /dev/urandom | base64 >"$keys/android-debug.pass")
    keytool -genkeypair -keystore "$keystore" -storetype PKCS12 -storepass:file "$keys/android-debug.pass" \
      -alias "$alias" -keyalg RSA -keysize 2048 -validity 10000 -dname "CN=Bulwark debug" 2>/dev/null
    chmod 600 "$keystore"
  fi
fi
[ -n "$alias" ] || { echo "build_apk: BULWARK_APK_KEYSTORE needs BULWARK_APK_KEY_ALIAS" >&2; exit 1; }
[ -n "$pass" ] || { echo "build_apk: BULWARK_APK_KEYSTORE needs BULWARK_APK_KEYSTORE_PASS" >&2; exit 1; }
apksigner sign --ks "$keystore" --ks-key-alias "$alias" --ks-pass "$pass" \
  --out "$out/bulwark.apk" "$out/bulwark-unsigned.apk"
rm -f "$out/bulwark.apk.idsig"

echo "== check =="
python3 "$here/check_apk.py" "$out/bulwark.apk" "$page" --version "$version" --version-code "$code"
echo "wrote $out/bulwark.apk"
