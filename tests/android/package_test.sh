#!/usr/bin/env bash
# The Android package, end to end without a phone: a small page wrapped, signed and checked;
# the key kept between builds; the checks failing on a package that differs from its page and
# on a call the platform lacks; and the activity's own code run on this machine's JVM
# (translated from the package's dex) against stand-ins for the platform's classes.
# usage: package_test.sh WORK_DIR (kept between runs: the platform's API listing is cached there)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
android="$here/../../platform/android"
work=${1:?usage: package_test.sh WORK_DIR}
mkdir -p "$work"
work=$(cd "$work" && pwd)
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

# A page with what packaging tools like to leave out: dot files, "_" folders, "~" files, links.
page="$work/page"
rm -rf "$page" "$work/home"
mkdir -p "$page/sub" "$page/_internal"
printf '<!doctype html><meta charset="utf-8"><title>Bulwark</title>\n' >"$page/index.html"
printf '<!doctype html><title>sub</title>\n' >"$page/sub/index.html"
head -c 4096 /dev/urandom >"$page/game.wasm"
head -c 512 /dev/urandom >"$page/data.bin"
echo 'console.log(1)' >"$page/sub/Shout.JS"
echo notes >"$page/notes.txt"
echo hidden >"$page/.well-known"
echo inner >"$page/_internal/part.js"
echo backup >"$page/sub/old~"
ln -s ../game.wasm "$page/sub/linked.wasm"

export XDG_CONFIG_HOME="$work/home"
out="$work/out"
if "$android/build_apk.sh" "$page" "$out" >"$work/build.log" 2>&1; then pass; else
  cat "$work/build.log"; fail "the package builds and passes its checks"; finish; fi
grep -q "assets/web/ holds the page's 10 files, identical" "$work/build.log" && pass || fail "all 10 files of the page are in"
grep -q "Making a debug key" "$work/build.log" && pass || fail "a debug key is made on first use"
first=$(apksigner verify --print-certs "$out/bulwark.apk" | grep 'SHA-256')
"$android/build_apk.sh" "$page" "$out" >"$work/build2.log" 2>&1 || fail "a second build"
second=$(apksigner verify --print-certs "$out/bulwark.apk" | grep 'SHA-256')
{ [ -n "$first" ] && [ "$first" = "$second" ] && ! grep -q "Making a debug key" "$work/build2.log"; } && pass ||
  fail "the second build is signed with the same key"
[ "$(stat -c %a "$XDG_CONFIG_HOME/bulwark/android-debug.pass")" = 600 ] && pass || fail "the key's password is its owner's alone"

# One's own key instead, named by the environment.
release="$work/release"
rm -rf "$release" && mkdir -p "$release"
echo "release secret" >"$release/pass"
keytool -genkeypair -keystore "$release/key.p12" -storetype PKCS12 -storepass:file "$release/pass" \
  -alias mine -keyalg RSA -keysize 2048 -validity 365 -dname "CN=Release" 2>/dev/null
BULWARK_APK_KEYSTORE="$release/key.p12" BULWARK_APK_KEY_ALIAS=mine BULWARK_APK_KEYSTORE_PASS="file:$release/pass" \
  "$android/build_apk.sh" "$page" "$work/out-release" >"$work/build-release.log" 2>&1 || fail "a build with one's own key"
{ apksigner verify --print-certs "$work/out-release/bulwark.apk" | grep -q 'CN=Release' &&
  ! grep -q "Making a debug key" "$work/build-release.log"; } && pass || fail "one's own key signs the package"

# The checks see a package that is not its page.
changed="$work/changed"
rm -rf "$changed" && cp -r "$page" "$changed"
echo different >>"$changed/sub/Shout.JS"
echo more >"$changed/extra.js"
rm "$changed/.well-known"
if report=$(python3 "$android/check_apk.py" "$out/bulwark.apk" "$changed"); then
  fail "the check passes a package whose page differs"
else
  for part in "missing: extra.js" "not in the page: .well-known" "different: sub/Shout.JS"; do
    grep -qF "$part" <<<"$report" && pass || fail "the check reports $part: $report"
  done
fi

# A misspelt platform call and an override that overrides nothing are refused before assembling.
bad="$work/smali-bad"
rm -rf "$bad" && cp -r "$android/smali" "$bad"
sed -i 's/setDomStorageEnabled(Z)V/setDomStorageEnable(Z)V/' "$bad/dev/bulwark/game/GameActivity.smali"
sed -i 's/^\.method public onCloseWindow(Landroid\/webkit\/WebView;)V/.method public onCloseWindow(Landroid\/view\/View;)V/' \
  "$bad/dev/bulwark/game/WindowClient.smali"
report=$(python3 "$android/framework_refs.py" "$out/framework-api/current.txt" "$bad" 2>&1) &&
  fail "framework_refs passes a misspelt call"
grep -q "GameActivity.smali:.*WebSettings; has no method setDomStorageEnable(Z)V" <<<"$report" && pass ||
  fail "the misspelt call is named: $report"
grep -q "WindowClient.smali:.*onCloseWindow(Landroid/view/View;)V overrides nothing" <<<"$report" && pass ||
  fail "the override that overrides nothing is named: $report"

# The activity's code on this JVM: its dex translated to classes, run against the stand-ins.
jvm="$work/jvm"
rm -rf "$jvm" && mkdir -p "$jvm/classes" "$jvm/assets"
if PYTHON=/usr/bin/python3 enjarify -f -o "$jvm/activity.jar" "$out/stage/classes.dex" >"$jvm/enjarify.log" 2>&1 &&
  javac -d "$jvm/classes" $(find "$here/fakes" -name '*.java') "$here/ActivityTest.java" -cp "$jvm/activity.jar" \
    2>"$jvm/javac.log"; then
  cp -r "$page" "$jvm/assets/web"
  echo secret >"$jvm/assets/secret.txt"
  # Classes translated from dex are checked by the JVM's verifier as they load.
  if result=$(java -Xshare:off -cp "$jvm/classes:$jvm/activity.jar" dev.bulwark.game.ActivityTest "$jvm/assets" 2>&1); then
    pass
  else
    fail "the activity's code on the JVM"
  fi
  echo "$result" | grep -v ' passed, 0 failed$' || true
  echo "activity on the JVM: $(tail -1 <<<"$result")"
else
  cat "$jvm/enjarify.log" "$jvm/javac.log"
  fail "the activity's code translates and its test compiles"
fi
finish
