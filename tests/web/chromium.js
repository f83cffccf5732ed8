// Debian's Chromium, driven by playwright-core over its DevTools protocol (no browser is
// ever downloaded), at a phone's size: 390x844 CSS pixels, pixel ratio 3, touch.
"use strict";
const { chromium } = require("playwright-core");
const { spawn } = require("child_process");
const readline = require("readline");

const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const VIEW = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };

// The first line a child prints (matching `pattern`, on stdout or stderr).
function firstLine(child, pattern, seconds) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${pattern} within ${seconds} s`)), seconds * 1000);
    for (const stream of [child.stdout, child.stderr]) {
      readline.createInterface({ input: stream }).on("line", (line) => {
        const m = line.match(pattern);
        if (m) {
          clearTimeout(timer);
          resolve(m[1] || m[0]);
        }
      });
    }
    child.on("exit", (code) => reject(new Error(`exited with ${code} before ${pattern}`)));
  });
}

// A test that fails or is stopped must not leave its browser running on at full speed.
const children = new Set();
function killAtExit(child) {
  children.add(child);
  child.on("exit", () => children.delete(child));
}
process.on("exit", () => {
  for (const child of children) child.kill("SIGKILL");
});
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.on(signal, () => process.exit(128 + require("os").constants.signals[signal]));
}

// Chromium of its own process, so that it can be killed like a phone kills a tab.
// `extraArgs`: more switches (e.g. a test server's key to trust); `tab`: see prepare.
async function launch(profile, view = VIEW, extraArgs = [], tab = {}) {
  const args = [
    ...extraArgs,
    "--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run",
    "--no-default-browser-check", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");  // Chromium refuses root otherwise
  const child = spawn(CHROMIUM, args, { stdio: ["ignore", "pipe", "pipe"] });
  killAtExit(child);
  const ws = await firstLine(child, /DevTools listening on (ws:\/\/\S+)/, 30);
  const browser = await chromium.connectOverCDP(ws);
  const page = browser.contexts()[0].pages()[0] || (await browser.contexts()[0].newPage());
  return { child, browser, ...(await prepare(page, view, tab)) };
}

// A tab at `view`, with touch unless `touch` is false, and `init` run before each of its
// documents' own scripts.
async function prepare(page, view = VIEW, { touch = true, init = "" } = {}) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setDeviceMetricsOverride", view);
  if (touch) await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (init) await page.addInitScript(init);
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  return { page, cdp };
}

// `expression`'s value in the page, evaluated as the page's own script would be: unlike
// playwright's evaluate it is no user gesture, so it never unlocks the page's sound.
async function evaluate(session, expression) {
  const answer = await session.cdp.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.exception?.description}`);
  return answer.result.value;
}

// Serves `pageDir` on a free loopback port; resolves to the server and its URL.
// `extraArgs`: more options of serve.js (e.g. --config FILE).
async function serve(root, pageDir, extraArgs = []) {
  const server = spawn(
    process.execPath,
    [require("path").join(root, "tools/web/serve.js"), pageDir, "--port", "0", ...extraArgs],
    { stdio: ["ignore", "pipe", "pipe"] }
  );
  killAtExit(server);
  return { server, url: await firstLine(server, /^(http:\/\/\S+)$/, 10) };
}

module.exports = { CHROMIUM, VIEW, firstLine, killAtExit, launch, prepare, evaluate, serve };
