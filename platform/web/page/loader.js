// Loads the game with its progress shown, then starts it. Every path is relative, so the
// folder plays from any origin's root or below it.
"use strict";
(function () {
  const status = document.getElementById("status");
  const bar = document.querySelector("#bar div");
  const show = (text, share) => {
    status.textContent = text;
    if (share !== undefined) bar.style.width = Math.round(share * 100) + "%";
  };
  const fail = (text) => show("Bulwark cannot start: " + text);
  const query = new URLSearchParams(location.search);
  window.Module = {
    arguments: [...(query.has("seed") ? ["--seed", query.get("seed")] : []), ...(query.has("debug-log") ? ["--debug-log"] : [])],
    canvas: document.getElementById("canvas"),
    onPlaying: () => {
      document.getElementById("loading").remove();
      window.bulwarkReady = true;
    },
    onPlayFailed: fail,
    onAbort: (what) => fail(String(what)),
    printErr: (text) => console.warn(text),
  };
  // The services host comes from the page's own config.json, written by whoever serves the
  // page, never from the address: a link could otherwise send a player's statistics to any
  // host and have it choose the ads and the promoted links. No file: no services.
  const config = fetch("config.json", { cache: "no-store" })
    .then((response) => (response.ok ? response.json() : {}))
    .catch((e) => {
      console.warn("config.json is not used: " + e.message);
      return {};
    })
    .then((c) => {
      if (!c || typeof c !== "object") c = {};
      if (typeof c.servicesUrl === "string" && c.servicesUrl) Module.arguments.push("--services-url", c.servicesUrl);
      if (typeof c.adNetwork === "string" && c.adNetwork) Module.arguments.push("--ad-network", c.adNetwork);
    });
  // The program's bytes with progress (the largest part of the download).
  fetch("bulwark.wasm")
    .then(async (response) => {
      if (!response.ok) throw new Error("bulwark.wasm: HTTP " + response.status);
      const total = Number(response.headers.get("Content-Length")) || 0;
      const reader = response.body.getReader();
      const parts = [];
      let received = 0;
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        parts.push(part.value);
        received += part.value.length;
        show("Loading… " + Math.round(received / 1024) + " KB", total ? received / total : 0.5);
      }
      const bytes = new Uint8Array(received);
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      show("Starting…", 1);
      await config;
      Module.wasmBinary = bytes;
      const script = document.createElement("script");
      script.src = "bulwark.js";
      script.onerror = () => fail("bulwark.js did not load");
      document.body.appendChild(script);
    })
    .catch((e) => fail(e.message));
  // A copy of every file for playing offline after the first visit.
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
  window.bulwarkState = () => JSON.parse(Module.UTF8ToString(Module._BulwarkPageState()));
  window.bulwarkRecording = () => Module.UTF8ToString(Module._BulwarkPageRecording());
})();
