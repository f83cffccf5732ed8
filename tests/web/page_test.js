// The page in Debian's headless Chromium, read from the game's state (window.bulwarkState),
// never from pixels.
//
// On a phone (390x844 CSS pixels, pixel ratio 3, touch): sound waits for the first tap;
// consent, PLAY, the tutorial, hold and drag to raise and turn the shield, a deflection
// scores, a stage is won, the sounds reach the mixer and the deflections the motor; hidden,
// the page is silent and the game pauses; the game is lost and its coins buy an upgrade;
// the browser is killed outright and the won stage and the purchase are there when it
// comes back, as they are after a reload and offline (the service worker's copy); the
// manifest installs, the safe-area insets keep the canvas off the notch, landscape is a
// portrait strip; yes to leaving asks the page to close.
// On a desktop browser (540x960, no touch): the mouse, the keys and a gamepad play; the
// page neither scrolls nor selects text. Without IndexedDB, or with its opening refused,
// and without vibration, the game plays on with the menu's message.
// The game played on the phone is written to OUT_DIR as page.bwr, for the native program
// to verify.
// Usage: node page_test.js PAGE_DIR OUT_DIR
"use strict";
const { launch, prepare, evaluate, serve, VIEW } = require("./chromium.js");
const checks = require("./page_checks.js");
const fs = require("fs");
const path = require("path");

const pageDir = path.resolve(process.argv[2] || "build-web/page");
const outDir = path.resolve(process.argv[3] || "build-web/test-output");
const root = path.resolve(__dirname, "../..");
const DESKTOP = { width: 540, height: 960, deviceScaleFactor: 1, mobile: false };

const check = checks.check;
const pause = (session, ms) => session.page.waitForTimeout(ms);

// The game's state, read without a user gesture: the sound stays locked until a real tap.
const state = (session) => evaluate(session, "window.bulwarkReady ? window.bulwarkState() : null");
const waitFor = (session, what, test, seconds) =>
  checks.waitFor(session.page, what, (s) => s && test(s), seconds, undefined, () => state(session));

async function open(session, url) {
  await session.page.goto(url);
  return waitFor(session, "the game boots", (s) => s.booted, 60);
}

// A point of the canvas (shares of it from its top left) in CSS pixels of the page.
async function onCanvas(session, x, y) {
  const r = await evaluate(session, "(() => { const r = canvas.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()");
  return { x: r[0] + r[2] * x, y: r[1] + r[3] * y };
}
async function touch(session, type, point) {
  await session.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [point] });
}
async function tapAt(session, point) {
  await touch(session, "touchStart", point);
  await pause(session, 150);
  await touch(session, "touchEnd", point);
  await pause(session, 300);
}
async function clickAt(session, point) {
  await session.page.mouse.move(point.x, point.y);
  await session.page.mouse.down();
  await pause(session, 150);
  await session.page.mouse.up();
  await pause(session, 300);
}
// Presses the button called `name` once it is on show and stands still (dialogs slide in),
// by touch or by the mouse. The buttons in `past` are pressed on the way: a full-screen ad's
// close, as a player closes it, and whatever else stands between.
async function press(session, name, { seconds = 20, by = tapAt, past = ["Close"] } = {}) {
  const end = Date.now() + seconds * 1000;
  const pick = (s) => s.page.buttons.find((b) => past.includes(b.name)) || s.page.buttons.find((b) => b.name === name);
  for (;;) {
    let last = null;
    await waitFor(session, `the ${name} button shows`, (s) => {
      const b = pick(s);
      const still = b && last && b.name === last.name && b.x === last.x && b.y === last.y;
      last = b;
      return still;
    }, Math.max(1, (end - Date.now()) / 1000));
    if (!last) return false;
    await by(session, await onCanvas(session, last.x, last.y));
    if (last.name === name) return true;
    if (Date.now() >= end) return check(false, `the ${name} button shows (${last.name} pressed in vain)`);
  }
}

// Holds low on the screen and drags towards the nearest bullet, as a player does: the shield
// rises while the finger is down and turns after the drag; lifts when none is near. Plays
// until `done` says so or the game is lost (a stage won ends its game for a moment too).
async function playByTouch(session, done, seconds) {
  const base = await onCanvas(session, 0.5, 0.7);
  let held = false;
  let s = await state(session);
  const end = Date.now() + seconds * 1000;
  const lost = (s) => s.screens.includes("RewardedAds") || s.screens.includes("ResultScreen");
  while (Date.now() < end && !lost(s) && !done(s)) {
    const bullet = s.gameRunning && s.page.nearestBullet;
    if (bullet && bullet.distance < 14) {
      if (!held) await touch(session, "touchStart", base);
      held = true;
      const a = (bullet.bearing * Math.PI) / 180;
      await touch(session, "touchMove", { x: base.x + 80 * Math.sin(a), y: base.y - 80 * Math.max(0.2, Math.cos(a)) });
    } else if (held) {
      await touch(session, "touchEnd", base);
      held = false;
    }
    await pause(session, 50);
    s = await state(session);
  }
  if (held) await touch(session, "touchEnd", base);
  return s;
}

// Plays by touch until `done`, as a player keeps at it: a paused game is resumed, a lost one
// revived by watching the ad to its reward where the game offers it, else played again.
async function playUntil(session, done, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = await state(session);
  while (Date.now() < end && !done(s)) {
    s = s.gameRunning ? await playByTouch(session, done, (end - Date.now()) / 1000) : s;
    if (done(s)) break;
    // A full-screen ad covers the offer under it: wait out its countdown, then close it
    // (a tap on the ad itself would open its link).
    const waiting = s.page.labels.some((l) => l.startsWith("Reward in"));
    const earned = s.page.labels.includes("Reward earned");
    const order = waiting ? [] : earned ? ["Close"] : ["Resume", "Watch", "Retry", "Skip", "Close"];
    const next = order.find((n) => s.page.buttons.some((b) => b.name === n));
    if (next) await press(session, next, { past: [] });
    else await pause(session, 200);
    s = await state(session);
  }
  return s;
}

const audio = (session) => evaluate(session, "Module.audioState()");
// The page hidden and shown again. Headless Chromium keeps every page visible (minimised or
// behind another tab alike), so the page is told so the way the browser tells it.
const setHidden = (session, hidden) =>
  evaluate(session, `(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${hidden ? "hidden" : "visible"}" });
    document.dispatchEvent(new Event("visibilitychange"));
  })()`);

// Every call of navigator.vibrate, kept for the test.
const RECORD_VIBRATION = `window.vibrations = [];
  Navigator.prototype.vibrate = function (pattern) { window.vibrations.push(pattern); return true; };`;

async function phone(url, profile) {
  let session = await launch(profile, VIEW, [], { init: RECORD_VIBRATION });
  try {
    let s = await open(session, url);
    check(!s.page.consentAsked, "a first visit asks the consent question");
    let sound = await audio(session);
    // A locked context would play every sound started on it at once when unlocked.
    check(sound.state === "suspended" && sound.shots === 0,
          `before the first tap the sound is locked and no sound is started on it (${JSON.stringify(sound)})`);
    await press(session, "Confirm");
    s = await waitFor(session, "the consent answer is saved", (s) => s.page.consentAsked, 10);
    sound = await audio(session);
    check(sound.state === "running" && sound.looping, `the first tap unlocks the sound, the music plays (${JSON.stringify(sound)})`);
    await press(session, "Start");
    await pause(session, 1500);
    await tapAt(session, await onCanvas(session, 0.5, 0.6));  // past the tutorial's first card
    s = await waitFor(session, "PLAY starts a game", (s) => s.gameRunning, 20);

    // Hidden, the page is silent and play pauses; the music is back when play resumes.
    await setHidden(session, true);
    await pause(session, 500);
    sound = await audio(session);
    s = await state(session);
    check(sound.state === "suspended" && !sound.looping && s.screens.includes("PauseScreen"),
          `hidden, the page is silent, the music paused and the game too (${JSON.stringify(sound)}, ${s.screens})`);
    await setHidden(session, false);
    await pause(session, 500);
    const shown = await audio(session);
    await press(session, "Resume");
    for (let i = 0; i < 15 && !(sound = await audio(session)).looping; ++i) await pause(session, 200);
    check(shown.state === "running" && sound.looping, `shown again the sound runs, and the music is back at RESUME (${JSON.stringify(sound)})`);

    let raised = false, turned = false;
    const shotsBefore = (await audio(session)).shots;
    s = await playUntil(session, (s) => {
      raised = raised || s.page.shieldRaised;
      turned = turned || (s.page.shieldRaised && Math.abs(s.page.shieldTurn) > 0.05);
      return raised && turned && s.scorePlayer > 0;
    }, 120);
    check(raised, "holding raises the shield");
    check(turned, "dragging turns the raised shield");
    check(s.scorePlayer > 0, `a deflection scores (points ${s.scorePlayer})`);
    await screenshot(session);

    // On to a won stage and coins enough for an upgrade, drawn at pixel ratio 1 from here:
    // software GL on two cores draws the phone's 1170x2532 pixels a few times a second.
    await session.cdp.send("Emulation.setDeviceMetricsOverride", { ...VIEW, deviceScaleFactor: 1 });
    s = await playUntil(session, (s) => s.stage >= 2 && s.coins + s.scorePlayer >= 50, 180);
    check(s.stage >= 2, `the first stage is won (stage ${s.stage}, distance ${s.score.toFixed(1)}, ` +
          `screens ${s.screens}, buttons ${s.page.buttons.map((b) => b.name)}, labels ${s.page.labels})`);
    sound = await audio(session);
    check(sound.shots > shotsBefore, `the game's sounds reach the mixer (${sound.shots - shotsBefore} started in play)`);
    const vibrations = await evaluate(session, "window.vibrations");
    check(vibrations.length > 0 && vibrations.every((ms) => ms > 0),
          `deflections and hits reach navigator.vibrate (${vibrations.length} calls: ${vibrations.slice(0, 5)}...)`);

    // Lost without the shield, the revive declined: the coins are credited at the result
    // and buy an upgrade. The game then moves on, to the main menu.
    // NO THANKS to the revive and SKIP on the kill cam are both "Skip".
    await press(session, "MainMenu", { seconds: 90, past: ["Close", "Skip"] });
    const credited = await waitFor(session, "the result credits coins", (s) => s.coins >= 50 && s.screens.includes("HomeScreen"), 20);
    await press(session, "Upgrades");
    await press(session, "Buy");
    const bought = await waitFor(session, "an upgrade is bought", (s) => s.coins < credited.coins, 10);
    const levels = (u) => u.shieldCapacity + u.shieldRecover + u.barrierDuration;
    check(levels(bought.upgrades) === 4, `the purchase raised one level (${JSON.stringify(bought.upgrades)}, ${bought.coins} coins)`);
    await press(session, "Home");
    await waitFor(session, "back on the main menu", (s) => s.screens.includes("HomeScreen"), 10);

    // The game just played, as a recording the native program can verify.
    fs.writeFileSync(path.join(outDir, "page.bwr"), await evaluate(session, "window.bulwarkRecording()"));

    // The browser killed outright, as a phone kills a tab in the background, as soon as the
    // store has copied the folder into IndexedDB.
    const copied = await waitFor(session, "the store is copied", (s) => s.page.storeIdle, 10);
    const copyMs = await evaluate(session, "Module.storeState().lastMs");
    session.child.kill("SIGKILL");
    await new Promise((r) => session.child.on("exit", r));
    session = await launch(profile, VIEW, [], { init: RECORD_VIBRATION });
    s = await open(session, url);
    const same = (s) => s.stage === copied.stage && s.coins === copied.coins && s.highScore === copied.highScore &&
      JSON.stringify(s.upgrades) === JSON.stringify(copied.upgrades) && s.page.consentAsked;
    check(same(s), `after the browser was killed the won stage and the purchase are there (stage ${s.stage}, ` +
          `${s.coins} coins, ${JSON.stringify(s.upgrades)}, high score ${s.highScore}; the last copy took ${copyMs.toFixed(0)} ms)`);
    check(s.page.saveProblem === "", "the page can save (" + (s.page.saveProblem || "no problem") + ")");

    // Reload: the saved progress is read back from the browser's storage.
    s = await open(session, url);
    check(same(s), "after a reload the progress is as it was");

    await manifest(session);
    await insets(session);
    await turns(session);

    // Offline after the first visit: the service worker's copy starts the game.
    await evaluate(session, "navigator.serviceWorker.ready.then(() => true)");
    await session.page.context().setOffline(true);
    s = await open(session, url);
    check(s.booted && same(s), "offline, the page starts from its copy with the progress there");

    // Yes to "Leave the game?" (Escape, then Left and Enter, as a keyboard player answers)
    // asks the page to close: the Android app ends there.
    await evaluate(session, "window.closeAsked = 0, window.close = () => window.closeAsked++");
    for (const key of ["Escape", "ArrowLeft", "Enter"]) {
      await session.page.keyboard.press(key);
      await pause(session, 400);
    }
    const closes = await evaluate(session, "window.closeAsked");
    check(closes === 1, `yes to leaving asks the page to close (${closes} times)`);
  } finally {
    await stop(session);
  }
}

// A screenshot of play, written to the output folder, that is not blank.
async function screenshot(session) {
  const shot = path.join(outDir, "page-390x844.png");
  await session.page.screenshot({ path: shot });
  const colours = await evaluate(session, `(() => {
    const c = document.createElement("canvas");
    c.width = 97;
    c.height = 211;
    const g = c.getContext("2d");
    g.drawImage(canvas, 0, 0, c.width, c.height);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  })()`);
  check(colours > 50, `the screenshot ${shot} is not blank (${colours} colours)`);
}

// The manifest as Chromium reads it, its icons loaded, and nothing keeps it from installing.
async function manifest(session) {
  const read = await session.cdp.send("Page.getAppManifest");
  const m = JSON.parse(read.data || "{}");
  check(read.errors.length === 0 && m.name === "Bulwark" && m.orientation === "portrait",
        `the manifest reads without errors, named and portrait (${read.errors.map((e) => e.message)}; ${m.name}, ${m.orientation})`);
  const icons = await evaluate(session, `Promise.all(${JSON.stringify(m.icons || [])}.map(async (icon) => {
    const picture = await createImageBitmap(await (await fetch(new URL(icon.src, ${JSON.stringify(read.url)}))).blob());
    return icon.sizes === picture.width + "x" + picture.height;
  }))`);
  check(icons.length >= 2 && icons.every(Boolean), `its ${icons.length} icons load at their stated sizes`);
  const { installabilityErrors } = await session.cdp.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, `Chromium finds nothing against installing it (${JSON.stringify(installabilityErrors)})`);
}

// A notched phone's safe area: the canvas stays inside it, at the pixel ratio.
async function insets(session) {
  const inset = { top: 47, bottom: 34, left: 0, right: 0 };
  await session.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: inset });
  await pause(session, 800);
  const r = await evaluate(session, "(() => { const r = canvas.getBoundingClientRect(); return [r.top, r.bottom, canvas.height]; })()");
  check(r[0] === inset.top && r[1] === VIEW.height - inset.bottom && r[2] === (r[1] - r[0]) * 3,
        `the canvas keeps to the safe area (top ${r[0]}, bottom ${r[1]} of ${VIEW.height}, ${r[2]} pixels high)`);
  await session.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
}

// Turned to landscape: a portrait strip in the middle, drawn at the pixel ratio.
async function turns(session) {
  const canvasIn = async (view) => {
    await session.cdp.send("Emulation.setDeviceMetricsOverride", view);
    await pause(session, 1500);
    return evaluate(session, "({ css: [canvas.clientWidth, canvas.clientHeight], pixels: [canvas.width, canvas.height] })");
  };
  let shape = await canvasIn({ ...VIEW, width: 844, height: 390 });
  check(Math.abs(shape.css[0] / shape.css[1] - 9 / 16) < 0.02 && shape.pixels[1] === shape.css[1] * 3,
        `in landscape the canvas is a 9:16 strip at pixel ratio 3 (${shape.css} CSS, ${shape.pixels} pixels)`);
  shape = await canvasIn(VIEW);
  check(shape.css[0] === VIEW.width && shape.pixels[0] === VIEW.width * 3,
        `back in portrait it fills the width again (${shape.css} CSS, ${shape.pixels} pixels)`);
}

// A gamepad of the standard mapping that the test holds: buttons by index, the left stick.
const PAD = `window.pad = { connected: false, axes: [0, 0, 0, 0], buttons: [] };
  for (let i = 0; i < 17; ++i) window.pad.buttons.push({ pressed: false, touched: false, value: 0 });
  Object.defineProperty(navigator, "getGamepads", { configurable: true, value: () =>
    window.pad.connected ? [{ id: "test pad", index: 0, connected: true, mapping: "standard",
                              timestamp: performance.now(), axes: window.pad.axes, buttons: window.pad.buttons }] : [] });`;
const padButton = (session, index, down) =>
  evaluate(session, `window.pad.buttons[${index}] = { pressed: ${down}, touched: ${down}, value: ${down ? 1 : 0} }`);

// A desktop browser: the mouse, the keys and a pad through the engine's input layer.
async function desktop(url, browser) {
  const context = await browser.newContext();
  const session = await prepare(await context.newPage(), DESKTOP, { touch: false, init: PAD });
  const keyboard = session.page.keyboard;
  await open(session, url);
  await press(session, "Confirm", { by: clickAt });
  await press(session, "Start", { by: clickAt });
  await pause(session, 1500);
  await clickAt(session, await onCanvas(session, 0.5, 0.6));
  let s = await waitFor(session, "a click on PLAY starts a game", (s) => s.gameRunning, 20);

  // Each way of holding the shield and turning it, in turn.
  const shield = async (what, hold, turn, release) => {
    await hold();
    const up = await waitFor(session, `${what} raises the shield`, (s) => s.page.shieldRaised, 5);
    await turn();
    const turned = await waitFor(session, `${what} turns it`, (s) => s.page.shieldTurn > 0.05, 5);
    await release();
    check(up.page.shieldRaised && turned.page.shieldTurn > 0.05, `${what} raises and turns the shield (turn ${turned.page.shieldTurn.toFixed(2)})`);
  };
  await shield("Space and the right arrow", () => keyboard.down(" "), () => keyboard.down("ArrowRight"), async () => {
    await keyboard.up("ArrowRight");
    await keyboard.up(" ");
  });
  await shield("Space and D", () => keyboard.down(" "), () => keyboard.down("d"), async () => {
    await keyboard.up("d");
    await keyboard.up(" ");
  });
  await evaluate(session, "window.pad.connected = true");
  await shield("the pad's A and its stick", () => padButton(session, 0, true), () => evaluate(session, "window.pad.axes[0] = 1"),
    async () => {
      await evaluate(session, "window.pad.axes[0] = 0");
      await padButton(session, 0, false);
    });
  const from = await onCanvas(session, 0.5, 0.7);
  await shield("a mouse drag", async () => {
    await session.page.mouse.move(from.x, from.y);
    await session.page.mouse.down();
  }, () => session.page.mouse.move(from.x + 90, from.y - 40, { steps: 4 }), () => session.page.mouse.up());
  await padButton(session, 9, true);  // start
  s = await waitFor(session, "the pad's start pauses", (s) => s.screens.includes("PauseScreen"), 5);
  await padButton(session, 9, false);
  await keyboard.press("Enter");
  s = await waitFor(session, "Enter on RESUME resumes", (s) => !s.screens.includes("PauseScreen"), 5);
  check(!s.screens.includes("PauseScreen"), "the pad's start pauses and Enter resumes");

  // Keys that scroll a page, a wheel, a drag and a double click over the canvas: the page
  // stays where it is and nothing is selected.
  for (const key of [" ", "ArrowDown", "PageDown", "End", "Tab"]) await keyboard.press(key);
  await session.page.mouse.wheel(0, 600);
  await session.page.mouse.move(10, 10);
  await session.page.mouse.down();
  await session.page.mouse.move(500, 900, { steps: 5 });
  await session.page.mouse.up();
  await session.page.mouse.dblclick(270, 300);
  const page = await evaluate(session, `({ scroll: [scrollX, scrollY, document.scrollingElement.scrollTop],
    selected: String(getSelection()), touchAction: getComputedStyle(document.body).touchAction,
    userSelect: getComputedStyle(canvas).userSelect })`);
  check(page.scroll.every((v) => v === 0) && page.selected === "" && page.touchAction === "none" && page.userSelect === "none",
        `no scroll, zoom by touch or text selection while playing (${JSON.stringify(page)})`);
  await context.close();
}

// No storage: IndexedDB missing, or its opening refused (as private browsing does); and no
// vibration motor either. The game plays on and the menu says why nothing is saved.
const REFUSED = [
  { what: "without IndexedDB", init: "Object.defineProperty(window, 'indexedDB', { value: undefined });",
    message: "Progress cannot be saved: this browser keeps no storage" },
  { what: "with IndexedDB's opening refused", init: `IDBFactory.prototype.open = function () {
      const request = { error: new DOMException("refused", "InvalidStateError") };
      setTimeout(() => request.onerror && request.onerror.call(request, { preventDefault() {} }));
      return request;
    };`, message: "Progress cannot be saved: the browser refused its storage" },
];
async function refused(url, browser) {
  for (const c of REFUSED) {
    const context = await browser.newContext();
    const session = await prepare(await context.newPage(), DESKTOP, {
      touch: false, init: c.init + "delete Navigator.prototype.vibrate;" });
    let s = await open(session, url);
    const shown = s && s.page.labels.includes(c.message);
    await press(session, "Confirm", { by: clickAt });
    await press(session, "Start", { by: clickAt });
    await pause(session, 1500);
    await clickAt(session, await onCanvas(session, 0.5, 0.6));
    s = await waitFor(session, `${c.what} PLAY starts a game`, (s) => s.gameRunning, 20);
    check(shown && s.gameRunning && s.page.saveProblem !== "",
          `${c.what} and navigator.vibrate the game plays on, the menu saying "${c.message}"`);
    await context.close();
  }
}

async function stop(session) {
  session.child.kill("SIGKILL");
  await new Promise((r) => (session.child.exitCode !== null ? r() : session.child.on("exit", r)));
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  // The browser's profile stays in the output folder: a killed browser's helpers may still
  // write to it for a moment, so it is cleared at the next run's start, not at this one's end.
  const profile = path.join(outDir, "chromium-profile");
  fs.rmSync(profile, { recursive: true, force: true });
  fs.mkdirSync(profile);
  const { server, url } = await serve(root, pageDir);
  try {
    await phone(url, profile);
    const desktopProfile = path.join(outDir, "chromium-desktop-profile");
    fs.rmSync(desktopProfile, { recursive: true, force: true });
    fs.mkdirSync(desktopProfile);
    const session = await launch(desktopProfile, DESKTOP, [], { touch: false });
    try {
      await desktop(url, session.browser);
      await refused(url, session.browser);
    } finally {
      await stop(session);
    }
  } finally {
    server.kill();
  }
  const failures = checks.failures();
  console.log(failures ? `${failures} failed` : "the page plays, scores and keeps its progress");
  process.exit(failures ? 1 : 0);
}
main().catch((e) => {
  console.error(e);
  process.exit(1);
});
