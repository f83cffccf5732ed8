// The page as the Android package serves it, opened in Debian's headless Chromium at a
// phone's size: every file comes through the activity's own AssetServer (PageServer, on
// the JVM), and the game must start and its service worker take control.
// Usage: node page_boot.js URL PROFILE_DIR   (playwright-core from tests/web; the browser's
// profile is left in PROFILE_DIR, whose helpers may still write to it as the browser ends)
"use strict";
const path = require("path");
const { spawn } = require("child_process");
const fs = require("fs");
const { chromium } = require(path.resolve(__dirname, "../web/node_modules/playwright-core"));

const [url, profile] = process.argv.slice(2);
let failures = 0;
const check = (ok, what) => {
  console.log((ok ? "ok: " : "FAIL: ") + what);
  if (!ok) failures++;
};

async function main() {
  fs.mkdirSync(profile, { recursive: true });
  const args = ["--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run",
    "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
    "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "about:blank"];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");  // Chromium refuses root otherwise
  const child = spawn(process.env.CHROMIUM || "/usr/bin/chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  const ws = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("Chromium did not start")), 30000);
    let text = "";
    child.stderr.on("data", (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
  });
  const browser = await chromium.connectOverCDP(ws);
  try {
    const page = browser.contexts()[0].pages()[0];
    await page.setViewportSize({ width: 390, height: 844 });
    page.on("pageerror", (e) => console.log("page error: " + e.message));
    await page.goto(url);
    const ready = await page.waitForFunction(() => window.bulwarkReady === true, null, { timeout: 90000 })
      .then(() => true, () => false);
    check(ready, "the game starts from the package's assets");
    const controlled = await page.evaluate(() => new Promise((done) => {
      setTimeout(() => done(false), 20000);
      navigator.serviceWorker.ready.then(() => {
        if (navigator.serviceWorker.controller) done(true);
        navigator.serviceWorker.addEventListener("controllerchange", () => done(true));
      });
    }));
    check(controlled, "its service worker, served the same way, takes control");
  } finally {
    await browser.close().catch(() => {});
    child.kill("SIGKILL");
  }
  console.log(failures ? "page: FAILED" : "page: ok");
  process.exit(failures ? 1 : 0);
}
main().catch((e) => { console.log("FAIL: " + e.message); process.exit(1); });
