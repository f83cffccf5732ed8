// What the page tests share: checks printed one a line and counted, and the game's state
// as the page reports it (window.bulwarkState), polled until a condition holds.
"use strict";

let failed = 0;
const check = (ok, what) => {
  console.log((ok ? "ok: " : "FAIL: ") + what);
  if (!ok) failed++;
  return ok;
};
const failures = () => failed;

const state = (page) => page.evaluate(() => window.bulwarkState());
// The state once `test` holds, or a failed check with the last state seen (`shown`
// picks the part of it worth printing; `read` reads the state another way).
async function waitFor(page, what, test, seconds, shown = (s) => s, read = () => state(page)) {
  const end = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < end) {
    s = await read();
    if (test(s)) return s;
    await page.waitForTimeout(200);
  }
  check(false, `${what} (within ${seconds} s; last state ${JSON.stringify(s && shown(s))})`);
  return s;
}
// Opens the page and waits for the game's boot to end.
async function open(session, url) {
  await session.page.goto(url);
  await session.page.waitForFunction(() => window.bulwarkReady === true, null, { timeout: 60000 });
  return waitFor(session.page, "the game boots", (s) => s.booted, 60);
}

module.exports = { check, failures, state, waitFor, open };
