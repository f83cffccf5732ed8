// The browser build's figures (a benchmark, never a test): what the first visit downloads
// (brotli, as a server would send it), the boot to the main menu in headless Chromium, and
// the frame time at 390x844 CSS pixels, pixel ratio 3, on Chromium's software GL
// (SwiftShader): at the main menu, and in play while a driver holds the shield up. A frame
// shown is wall time over frames drawn (the GPU process's drawing included, which the
// page's own time per frame leaves out: its GL calls only queue work).
// Usage: node bench/web/page_bench.js [PAGE_DIR]   (needs tests/web's npm packages)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { launch, serve } = require("../../tests/web/chromium.js");

const root = path.resolve(__dirname, "../..");
const pageDir = path.resolve(process.argv[2] || path.join(root, "build-web/page"));
const FIRST_VISIT = ["index.html", "loader.js", "bulwark.js", "bulwark.wasm", "manifest.webmanifest", "sw.js"];

function sizes() {
  let raw = 0, packed = 0;
  for (const name of FIRST_VISIT) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    console.log(`  ${name}: ${bytes.length} bytes, ${br} brotli`);
    raw += bytes.length;
    packed += br;
  }
  console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(3)} MB brotli (goal 1.5 MB)`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)];

// The page's own time for each new frame, sampled for `seconds`.
async function frames(page, seconds, each) {
  const out = [];
  let last = -1;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await page.evaluate(() => window.bulwarkState());
    if (s.page.frame !== last && last >= 0) out.push(s.page.frameMs);
    last = s.page.frame;
    if (each) await each(s);
    await page.waitForTimeout(10);
  }
  return out;
}

async function main() {
  sizes();
  const { server, url } = await serve(root, pageDir);
  const boots = [];
  for (let run = 0; run < 3; ++run) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bulwark-bench-"));
    const session = await launch(profile);
    const start = Date.now();
    await session.page.goto(url);
    await session.page.waitForFunction(
      () => window.bulwarkReady && window.bulwarkState().screens.includes("HomeScreen"), null, { polling: 5, timeout: 60000 });
    boots.push(Date.now() - start);
    if (run === 2) {
      const menu = await frames(session.page, 10);
      console.log(`main menu: ${(10000 / menu.length).toFixed(1)} ms a frame shown (${menu.length} frames in 10 s); ` +
                  `the page's own work median ${median(menu).toFixed(1)} ms, p95 ${p95(menu).toFixed(1)} ms`);
      // Into play: consent, PLAY, the tutorial, then the shield held up and turned.
      const tap = async (x, y) => {
        const p = { x: 390 * x, y: 844 * y };
        await session.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
        await session.page.waitForTimeout(150);
        await session.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await session.page.waitForTimeout(500);
      };
      await tap(0.5, 0.688);
      await tap(0.5, 0.82);
      await session.page.waitForTimeout(1500);
      await tap(0.5, 0.6);
      await session.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 590 }] });
      let i = 0;
      const play = await frames(session.page, 10, (s) =>
        session.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: 195 + 60 * Math.sin(i++ / 8), y: 500 }] }));
      console.log(`in play: ${(10000 / play.length).toFixed(1)} ms a frame shown (${play.length} frames in 10 s); ` +
                  `the page's own work median ${median(play).toFixed(1)} ms, p95 ${p95(play).toFixed(1)} ms`);
    }
    session.child.kill("SIGKILL");
    await new Promise((r) => session.child.on("exit", r));
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (e) {
      console.warn(`left ${profile}: ${e.message} (a killed browser's helper was still writing)`);
    }
  }
  console.log(`boot to the main menu: ${boots.map((b) => b + " ms").join(", ")} (fresh profile each, median ${median(boots)} ms)`);
  server.kill();
}
main().catch((e) => {
  console.error(e);
  process.exit(1);
});
