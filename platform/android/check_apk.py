#!/usr/bin/env python3
"""Checks a built Android package against what it must be, without a phone.

usage: check_apk.py APK PAGE_DIR [--version X.Y.Z --version-code N]

  - apksigner verifies its signature for every release from the lowest it installs on;
  - aapt's badging names the package dev.bulwark.game with the version, the game's activity
    as the launcher's, the icon, and asks for no permission but VIBRATE;
  - the activity is portrait;
  - assets/web/ holds exactly the files of PAGE_DIR, byte for byte.
Prints one line a check; exits 1 when one fails.
"""
import argparse
import hashlib
import re
import subprocess
import sys
import zipfile
from pathlib import Path

PACKAGE = "dev.bulwark.game"
ACTIVITY = "dev.bulwark.game.GameActivity"
PERMISSIONS = {"android.permission.VIBRATE"}
MIN_SDK = "24"


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def signature(apk):
    code, text = run("apksigner", "verify", "--verbose", "--min-sdk-version", MIN_SDK, apk)
    schemes = ", ".join(re.findall(r"Verified using (v\S+ scheme) \([^)]*\): true", text))
    return code == 0 and "Verifies" in text, f"signature verifies ({schemes})" if code == 0 else text.strip()


def badging(apk, version, version_code):
    code, text = run("aapt", "dump", "badging", apk)
    if code != 0:
        return [(False, "aapt dump badging: " + text.strip())]
    package = re.search(r"^package: name='([^']*)' versionCode='([^']*)' versionName='([^']*)'", text, re.M)
    name, found_code, found_version = package.groups() if package else ("?", "?", "?")
    launcher = re.search(r"^launchable-activity: name='([^']*)'", text, re.M)
    permissions = set(re.findall(r"^uses-permission: name='([^']*)'", text, re.M))
    sdk = re.search(r"^sdkVersion:'([^']*)'", text, re.M)
    icons = re.findall(r"^application-icon-\d+:'([^']*)'", text, re.M)
    checks = [
        (name == PACKAGE, f"package {name}"),
        (launcher is not None and launcher.group(1) == ACTIVITY,
         f"launchable activity {launcher.group(1) if launcher else 'none'}"),
        (permissions == PERMISSIONS, "permissions " + (", ".join(sorted(permissions)) or "none")),
        (sdk is not None and sdk.group(1) == MIN_SDK, f"minimum SDK {sdk.group(1) if sdk else 'none'}"),
        (bool(icons) and all(i.endswith("ic_launcher.png") for i in icons), f"icon {icons[-1] if icons else 'none'}"),
    ]
    if version:
        checks.append((found_version == version and found_code == version_code,
                       f"version {found_version} ({found_code})"))
    return checks


def portrait(apk):
    code, text = run("aapt", "dump", "xmltree", apk, "AndroidManifest.xml")
    # screenOrientation 1 is "portrait".
    found = re.search(r"android:screenOrientation\(0x0101001e\)=\(type 0x10\)0x(\w+)", text)
    return code == 0 and found is not None and found.group(1) == "1", \
        "portrait" if found else "no screenOrientation"


def assets(apk, page):
    """The page's files against the package's assets/web/, by content."""
    want = {p.relative_to(page).as_posix(): hashlib.sha256(p.read_bytes()).hexdigest()
            for p in page.rglob("*") if p.is_file()}
    with zipfile.ZipFile(apk) as archive:
        have = {i.filename[len("assets/web/"):]: hashlib.sha256(archive.read(i)).hexdigest()
                for i in archive.infolist() if i.filename.startswith("assets/web/") and not i.is_dir()}
        dex = "classes.dex" in archive.namelist()
    missing = sorted(set(want) - set(have))
    extra = sorted(set(have) - set(want))
    changed = sorted(n for n in set(want) & set(have) if want[n] != have[n])
    checks = [(dex, "classes.dex present")]
    if missing or extra or changed:
        detail = "; ".join(f"{label}: {', '.join(names[:5])}" for label, names in
                           (("missing", missing), ("not in the page", extra), ("different", changed)) if names)
        checks.append((False, f"assets/web/ differs from {page}: {detail}"))
    else:
        checks.append((True, f"assets/web/ holds the page's {len(want)} files, identical"))
    return checks


def main():
    parser = argparse.ArgumentParser(description="Checks a built Android package.")
    parser.add_argument("apk")
    parser.add_argument("page", type=Path)
    parser.add_argument("--version", default="")
    parser.add_argument("--version-code", default="")
    args = parser.parse_args()
    checks = [signature(args.apk), *badging(args.apk, args.version, args.version_code),
              portrait(args.apk), *assets(args.apk, args.page)]
    for ok, what in checks:
        print(("ok: " if ok else "FAIL: ") + what)
    return 0 if all(ok for ok, _ in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
