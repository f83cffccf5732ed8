// The page against the real development server on 127.0.0.1, over https with a
// certificate of its own that Chromium is told to trust by its key: the promotion list
// arrives through fetch, a rewarded ad is loaded from the server, the promotion clip plays
// in a video element drawn into the game's picture (nothing of the panel before its first
// frame, its sound following the game's, stopped by a dialog), a tap opens its link in a
// new tab, a link of a refused scheme is not opened, analytics events wait in the outbox
// while the server refuses and the page is offline, then reach the server, and the
// rewarded ad's clip, watched to the end, revives the character.
// The game's state is read from the game (window.bulwarkState), never from pixels.
// Usage: node services_test.js PAGE_DIR OUT_DIR DEVSERVER
"use strict";
const { launch, serve, firstLine, killAtExit, VIEW } = require("./chromium.js");
const { check, failures, state, waitFor: waitForState, open } = require("./page_checks.js");
const { spawn } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const https = require("https");
const path = require("path");

const pageDir = path.resolve(process.argv[2] || "build-web/page");
const outDir = path.resolve(process.argv[3] || "build-web/test-output");
const devserverBinary = path.resolve(process.argv[4] || "build/tools/devserver/bulwark-devserver");
const root = path.resolve(__dirname, "../..");
const work = path.join(outDir, "services");

// A wait whose failure prints the services' part of the state.
const waitFor = (page, what, test, seconds) => waitForState(page, what, test, seconds, (s) => s.services);

// A tap at a share of the view (the layout is the game's own at this size).
async function tap(session, x, y) {
  const p = { x: VIEW.width * x, y: VIEW.height * y };
  await session.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
  await session.page.waitForTimeout(250);  // held over a frame or two even on a loaded machine
  await session.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.page.waitForTimeout(400);
}
// The links the page asked to open (window.open is stubbed to record them), once one is
// there or `seconds` have passed: a loaded machine may take a few frames to see a tap.
async function openedWithin(session, seconds) {
  const end = Date.now() + seconds * 1000;
  let opened = [];
  while (Date.now() < end && !opened.length) {
    await session.page.waitForTimeout(100);
    opened = await session.page.evaluate(() => window.opened);
  }
  return opened;
}
async function key(session, name) {
  await session.page.keyboard.press(name);
  await session.page.waitForTimeout(400);
}

// The development server as its own process, on `port` (0: any), trusting the page's origin.
async function startServer(dir, origin, port, listFile, extraArgs = []) {
  const child = spawn(
    devserverBinary,
    ["--dir", dir, "--port", String(port), "--page-origin", origin, "--keep-certificates", "--list", listFile,
     ...extraArgs],
    { stdio: ["ignore", "pipe", "pipe"] }
  );
  killAtExit(child);
  const address = await firstLine(child, /^serving on (https:\/\/\S+)$/, 20);
  return { child, address };
}
async function stopServer(server) {
  if (server.child.exitCode !== null) return;
  server.child.kill("SIGTERM");
  await new Promise((r) => server.child.on("exit", r));
}
// What the collector has received, asked as a client that trusts the server's own CA.
function received(address, caFile) {
  return new Promise((resolve, reject) => {
    https
      .get(address + "/analytics/received", { ca: fs.readFileSync(caFile) }, (response) => {
        let text = "";
        response.on("data", (part) => (text += part));
        response.on("end", () => resolve(JSON.parse(text)));
      })
      .on("error", reject);
  });
}
// Chromium trusts a certificate whose key hashes to this (base64 of SHA-256 over the key).
function keyPin(certFile) {
  const key = new crypto.X509Certificate(fs.readFileSync(certFile)).publicKey.export({ type: "spki", format: "der" });
  return crypto.createHash("sha256").update(key).digest("base64");
}

// Places on the 390x844 view, as shares of it.
const STATISTICS_SWITCH = [0.759, 0.547];
const CONTINUE = [0.5, 0.688];
const PLAY = [0.5, 0.82];
const PANEL = [0.5, 0.517];
const OPTIONS = [0.5, 0.312];
const SOUND = [0.106, 0.049];
const WATCH = [0.5, 0.547];  // the revive offer's

// Shows the main menu again (its first showing plays nothing): the back key opens the
// leave question over it, and again brings the menu back.
async function showMenuAgain(session) {
  await key(session, "Escape");
  await key(session, "Escape");
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const profile = path.join(work, "chromium-profile");
  const configFile = path.join(work, "config.json");
  const listFile = path.join(work, "list.json");
  const serverDir = path.join(work, "devserver");
  const { server: pageServer, url } = await serve(root, pageDir, ["--config", configFile]);
  const origin = new URL(url).origin;
  // A path with a broken escape is refused, and the page server serves on.
  const statusOf = (address) =>
    new Promise((resolve) => require("http").get(address, (r) => resolve(r.statusCode)).on("error", () => resolve(0)));
  const broken = await statusOf(url + "%E0");
  check(broken === 400 && (await statusOf(url)) === 200, `the page server refuses a broken path and serves on (${broken})`);
  let server = await startServer(serverDir, origin, 0, listFile);
  const port = new URL(server.address).port;
  const caFile = path.join(serverDir, "ca.pem");
  const promoted = { Platform: 1, Package: "dev.bulwark.play", Title: "Bulwark: in play",
                     Description: "A few seconds of play", VideoURL: server.address + "/media/play.webm" };
  fs.writeFileSync(listFile, JSON.stringify([{ ...promoted, URL: server.address + "/apps/play" }]));
  fs.writeFileSync(configFile, JSON.stringify({ servicesUrl: server.address, adNetwork: "server" }));

  let session = await launch(profile, VIEW, [
    `--ignore-certificate-errors-spki-list=${keyPin(path.join(serverDir, "server.pem"))}`,
  ]);
  const said = [];  // the page's console
  session.page.on("console", (m) => said.push(m.text()));
  try {
    let s = await open(session, url);
    check(s.services.url === server.address, `the page takes the services host from config.json (${s.services.url})`);
    await tap(session, ...STATISTICS_SWITCH);  // play statistics on
    await tap(session, ...CONTINUE);
    s = await waitFor(session.page, "the consent answer is saved", (s) => s.page.consentAsked, 10);

    s = await waitFor(session.page, "the promotion list arrives through fetch",
                      (s) => s.services.listLoaded && s.services.apps === 1, 20);
    s = await waitFor(session.page, "a rewarded ad is loaded from the server", (s) => s.services.rewardedReady, 30);

    // The clip: every animation frame, what the game shows of the panel beside the
    // element's own state, from before the menu is shown again.
    await session.page.evaluate(() => {
      window.promoLog = [];
      const tick = () => {
        const promo = window.bulwarkState().services.promo;
        const video = document.querySelector("#bulwark-clips video");
        window.promoLog.push({ shown: promo.shown, face: promo.faceShown, ready: video ? video.readyState : -1 });
        if (window.promoLog.length < 900) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await showMenuAgain(session);
    s = await waitFor(session.page, "the second showing of the menu plays the clip",
                      (s) => s.services.promo.faceShown, 20);
    const log = await session.page.evaluate(() => window.promoLog);
    const hidden = log.filter((e) => e.shown && !e.face).length;
    check(hidden > 0 && log.every((e) => !e.shown || !e.face || e.ready >= 2),
          `nothing of the panel shows before the clip's first frame (${hidden} frames hidden while it loaded)`);
    const clip = () =>
      session.page.evaluate(() => {
        const v = document.querySelector("#bulwark-clips video");
        return v ? { muted: v.muted, paused: v.paused, time: v.currentTime, ready: v.readyState } : null;
      });
    let video = await clip();
    check(video && !video.paused && video.muted === s.services.promo.muted,
          `the clip plays in a video element, its sound as the game's (${JSON.stringify(video)})`);
    await tap(session, ...SOUND);  // the game's sound off
    s = await state(session.page);
    video = await clip();
    check(video && video.muted && s.services.promo.muted, "with the game's sound switched off the clip is muted");
    await tap(session, ...SOUND);

    // Drawn into the game's picture: the canvas's colours in the panel's middle change as
    // the clip plays (the panel is drawn by the game, not laid over the canvas).
    const panelColours = () =>
      session.page.evaluate(([x, y]) => {
        const source = document.getElementById("canvas");
        const c = document.createElement("canvas");
        c.width = c.height = 8;
        c.getContext("2d").drawImage(source, source.width * x - 40, source.height * y - 40, 80, 80, 0, 0, 8, 8);
        return Array.from(c.getContext("2d").getImageData(0, 0, 8, 8).data).join(",");
      }, PANEL);
    const first = await panelColours();
    let changed = false;
    for (let i = 0; i < 20 && !changed; ++i) {
      await session.page.waitForTimeout(250);
      changed = (await panelColours()) !== first;
    }
    check(changed, "the clip's frames are drawn in the game's canvas");

    await session.page.evaluate(() => {
      window.opened = [];
      window.open = (...args) => window.opened.push(args);
    });
    await tap(session, ...PANEL);
    let opened = await openedWithin(session, 3);
    check(opened.length === 1 && opened[0][0] === server.address + "/apps/play" && opened[0][1] === "_blank",
          `a tap on the panel opens its link in a new tab (${JSON.stringify(opened)})`);

    await tap(session, ...OPTIONS);
    s = await waitFor(session.page, "a dialog over the menu stops the clip",
                      (s) => !s.services.promo.shown && !s.services.promo.playing, 5);
    check((await clip()) === null, "the stopped clip's video element is gone");
    await key(session, "Escape");

    // Analytics: the start of a game is an event in the outbox. The server is down when it
    // is made, then the page goes offline; the page plays on and keeps trying; once both
    // are back the event reaches the server.
    await stopServer(server);
    const before = s.services.uploads;
    await tap(session, ...PLAY);
    await session.page.waitForTimeout(1500);
    await tap(session, 0.5, 0.6);  // past the tutorial's first card
    s = await waitFor(session.page, "with the server refusing, the upload fails and the event waits",
                      (s) => s.services.uploads.failures > before.failures && s.services.uploads.pending > 0, 30);
    await session.page.context().setOffline(true);
    server = await startServer(serverDir, origin, port, listFile);
    const offlineFrom = s;
    s = await waitFor(session.page, "offline, the page tries again later",
                      (s) => s.services.uploads.failures > offlineFrom.services.uploads.failures, 30);
    check(s.page.frame > offlineFrom.page.frame && s.services.uploads.backoff > offlineFrom.services.uploads.backoff / 2,
          `the page plays on meanwhile (frame ${offlineFrom.page.frame} to ${s.page.frame}, backing off ` +
            `${s.services.uploads.backoff} s)`);
    check((await received(server.address, caFile)).length === 0, "nothing reached the server while it was away");
    await session.page.context().setOffline(false);
    s = await waitFor(session.page, "back online, the outbox empties", (s) => s.services.uploads.pending === 0, 60);
    const events = await received(server.address, caFile);
    check(events.length > 0 && events.some((e) => e.status === "Start"),
          `the events reached the server (${JSON.stringify(events)})`);

    // The game started above goes on until the character is hit: the revive offer opens,
    // and watching the server's rewarded ad (its clip, fetched at boot, in a video element
    // of its own) to the end revives the character.
    s = await waitFor(session.page, "a hit opens the revive offer", (s) => s.screens.includes("RewardedAds"), 120);
    await tap(session, ...WATCH);
    const adClip = await session.page.waitForFunction(
      () => {
        const v = document.querySelector('#bulwark-clips video[data-clip*="/ads/"]');
        return v && v.readyState >= 2 && !v.paused ? v.dataset.clip : null;
      },
      null,
      { timeout: 10000 }
    ).then((h) => h.jsonValue()).catch(() => null);
    check(adClip !== null, `the rewarded ad's clip plays in a video element (${adClip})`);
    s = await waitForState(session.page, "watched to the end, the ad revives the character",
                           (s) => s.revives === 1 && s.gameRunning && !s.screens.includes("RewardedAds"), 20);

    // A link of a refused scheme: the next visit's list promotes one, which is not opened.
    fs.writeFileSync(listFile, JSON.stringify([{ ...promoted, URL: "javascript:alert(1)" }]));
    s = await open(session, url);
    s = await waitFor(session.page, "the new list arrives", (s) => s.services.listLoaded, 20);
    await showMenuAgain(session);
    s = await waitFor(session.page, "the clip plays again", (s) => s.services.promo.faceShown, 20);
    await session.page.evaluate(() => {
      window.opened = [];
      window.open = (...args) => window.opened.push(args);
    });
    await tap(session, ...PANEL);
    await waitFor(session.page, "the tap's link is refused", () => said.some((line) => line.includes("link not opened")), 5);
    opened = await session.page.evaluate(() => window.opened);
    check(s.services.promo.link === "javascript:alert(1)" && opened.length === 0,
          `a javascript: link is not opened (${JSON.stringify(opened)})`);

    // The desktop's limits hold in the page: an answer over the size cap is dropped (the
    // cached list stays), and a services host that is not https is not used at all.
    await stopServer(server);
    server = await startServer(serverDir, origin, port, listFile, ["--fault", "huge"]);
    s = await open(session, url + "?debug-log");
    await waitFor(session.page, "an answer over the size cap is dropped",
                  () => said.some((line) => /fetching the list failed: response larger than \d+ bytes/.test(line)), 20);
    s = await state(session.page);
    check(!s.services.listLoaded && s.services.apps === 1, `the cached list stays in use (${s.services.apps} apps)`);
    fs.writeFileSync(configFile,
                     JSON.stringify({ servicesUrl: server.address.replace("https:", "http:"), adNetwork: "remote" }));
    s = await open(session, url);
    check(s.services.url === "" && said.some((line) => line.includes("must start with https://")),
          "a services host that is not https is not used");
    check(said.some((line) => line.includes("adNetwork is server, house or none, not 'remote'")),
          "an ad network the page does not know is said in the console");
  } finally {
    session.child.kill("SIGKILL");
    await new Promise((r) => (session.child.exitCode !== null ? r() : session.child.on("exit", r)));
    await stopServer(server);
    pageServer.kill();
  }
  console.log(failures() ? `${failures()} failed` : "the page speaks to the services and plays their clip");
  process.exit(failures() ? 1 : 0);
}
main().catch((e) => {
  console.error(e);
  process.exit(1);
});
