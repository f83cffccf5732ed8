// The page in Debian's headless Chromium at a phone's size (390x844 CSS pixels, pixel
// ratio 3, touch), played by touch: consent, PLAY, the tutorial, hold and drag to raise
// and turn the shield, a deflection scores; turned to landscape the canvas is a portrait
// strip and back in portrait it fills the screen; the page is reloaded and the progress is
// there; the browser is killed outright and the progress is there when it comes back;
// offline, the service worker's copy starts it. The game played is written to OUT_DIR as
// page.bwr, for the native program to verify.
// The game's state is read from the game (window.bulwarkState), never from pixels.
// Usage: node page_test.js PAGE_DIR OUT_DIR
"use strict";
const { launch, serve, VIEW } = require("./chromium.js");
const { check, failures, state, waitFor, open } = require("./page_checks.js");
const fs = require("fs");
const path = require("path");

const pageDir = path.resolve(process.argv[2] || "build-web/page");
const outDir = path.resolve(process.argv[3] || "build-web/test-output");
const root = path.resolve(__dirname, "../..");

// A touch at a share of the view (the layout is the game's own at this size).
const at = (x, y) => ({ x: VIEW.width * x, y: VIEW.height * y });
async function touch(cdp, type, point) {
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [point] });
}
async function tap(session, x, y) {
  const p = at(x, y);
  await touch(session.cdp, "touchStart", p);
  await session.page.waitForTimeout(150);
  await touch(session.cdp, "touchEnd", p);
  await session.page.waitForTimeout(400);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  // The browser's profile stays in the output folder: a killed browser's helpers may still
  // write to it for a moment, so it is cleared at the next run's start, not at this one's end.
  const profile = path.join(outDir, "chromium-profile");
  fs.rmSync(profile, { recursive: true, force: true });
  fs.mkdirSync(profile);
  const { server, url } = await serve(root, pageDir);
  let session = await launch(profile);
  try {
    let s = await open(session, url);
    check(!s.page.consentAsked, "a first visit asks the consent question");
    await tap(session, 0.5, 0.688);  // CONTINUE
    s = await waitFor(session.page, "the consent answer is saved", (s) => s.page.consentAsked, 10);
    await tap(session, 0.5, 0.82);  // PLAY
    await session.page.waitForTimeout(1500);
    await tap(session, 0.5, 0.6);  // past the tutorial's first card
    s = await waitFor(session.page, "PLAY starts a game", (s) => s.gameRunning, 20);

    // Hold low on the screen and drag towards the nearest bullet, as a player does: the
    // shield rises while the finger is down and turns after the drag; lift when none is near.
    const base = at(0.5, 0.7);
    let held = false, raised = false, turned = false, scored = false;
    const end = Date.now() + 120000;
    while (Date.now() < end && !(raised && turned && scored)) {
      s = await state(session.page);
      raised = raised || s.page.shieldRaised;
      turned = turned || (s.page.shieldRaised && Math.abs(s.page.shieldTurn) > 0.05);
      scored = scored || s.scorePlayer > 0;
      if (!s.gameRunning) break;
      const bullet = s.page.nearestBullet;
      if (bullet && bullet.distance < 14) {
        if (!held) await touch(session.cdp, "touchStart", base);
        held = true;
        const a = (bullet.bearing * Math.PI) / 180;
        await touch(session.cdp, "touchMove", { x: base.x + 80 * Math.sin(a), y: base.y - 80 * Math.max(0.2, Math.cos(a)) });
      } else if (held) {
        await touch(session.cdp, "touchEnd", base);
        held = false;
      }
      await session.page.waitForTimeout(50);
    }
    if (held) await touch(session.cdp, "touchEnd", base);
    check(raised, "holding raises the shield");
    check(turned, "dragging turns the raised shield");
    check(scored, `a deflection scores (points ${s.scorePlayer})`);

    // The game just played, as a recording the native program can verify.
    fs.writeFileSync(path.join(outDir, "page.bwr"), await session.page.evaluate(() => window.bulwarkRecording()));

    const shot = path.join(outDir, "page-390x844.png");
    await session.page.screenshot({ path: shot });
    const colours = await session.page.evaluate(() => {
      const source = document.getElementById("canvas");
      const c = document.createElement("canvas");
      c.width = 97;
      c.height = 211;
      const g = c.getContext("2d");
      g.drawImage(source, 0, 0, c.width, c.height);
      const data = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return seen.size;
    });
    check(colours > 50, `the screenshot ${shot} is not blank (${colours} colours)`);

    // Turned to landscape: a portrait strip in the middle, drawn at the pixel ratio.
    const canvasIn = (view) =>
      session.cdp.send("Emulation.setDeviceMetricsOverride", view).then(() => session.page.waitForTimeout(1500)).then(() =>
        session.page.evaluate(() => {
          const c = document.getElementById("canvas");
          return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height] };
        }));
    let shape = await canvasIn({ ...VIEW, width: 844, height: 390 });
    check(Math.abs(shape.css[0] / shape.css[1] - 9 / 16) < 0.02 && shape.pixels[1] === shape.css[1] * 3,
          `in landscape the canvas is a 9:16 strip at pixel ratio 3 (${shape.css} CSS, ${shape.pixels} pixels)`);
    shape = await canvasIn(VIEW);
    check(shape.css[0] === VIEW.width && shape.pixels[0] === VIEW.width * 3,
          `back in portrait it fills the width again (${shape.css} CSS, ${shape.pixels} pixels)`);

    // Reload: the saved progress is read back from the browser's storage.
    const before = await waitFor(session.page, "the store is copied", (s) => s.page.storeIdle, 10);
    s = await open(session, url);
    check(s.page.consentAsked, "after a reload the consent answer is still there");
    check(s.highScore === before.highScore && s.coins === before.coins,
          `after a reload high score ${s.highScore} and coins ${s.coins} are as they were`);

    // The browser killed outright, as a phone kills a tab in the background.
    await waitFor(session.page, "the store is copied", (s) => s.page.storeIdle && s.page.frame > 30, 10);
    session.child.kill("SIGKILL");
    await new Promise((r) => session.child.on("exit", r));
    session = await launch(profile);
    s = await open(session, url);
    check(s.page.consentAsked && s.highScore === before.highScore && s.coins === before.coins,
          "after the browser was killed the progress is still there");
    check(s.page.saveProblem === "", "the page can save (" + (s.page.saveProblem || "no problem") + ")");

    // Offline after the first visit: the service worker's copy starts the game.
    await session.page.evaluate(() => navigator.serviceWorker.ready);
    await session.page.context().setOffline(true);
    s = await open(session, url);
    check(s.booted && s.page.consentAsked, "offline, the page starts from its copy with the progress there");

    // Yes to "Leave the game?" (Escape, then Left and Enter, as a keyboard player answers)
    // asks the page to close: the Android app ends there.
    await session.page.evaluate(() => {
      window.closeAsked = 0;
      window.close = () => window.closeAsked++;
    });
    for (const key of ["Escape", "ArrowLeft", "Enter"]) {
      await session.page.keyboard.press(key);
      await session.page.waitForTimeout(400);
    }
    const closes = await session.page.evaluate(() => window.closeAsked);
    check(closes === 1, `yes to leaving asks the page to close (${closes} times)`);
  } finally {
    session.child.kill("SIGKILL");
    await new Promise((r) => (session.child.exitCode !== null ? r() : session.child.on("exit", r)));
    server.kill();
  }
  console.log(failures() ? `${failures()} failed` : "the page plays, scores and keeps its progress");
  process.exit(failures() ? 1 : 0);
}
main().catch((e) => {
  console.error(e);
  process.exit(1);
});
