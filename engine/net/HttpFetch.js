// The browser side of engine/net/HttpFetchWorker.cpp: transfers through fetch, each kept
// by its worker and id so that a cancel or a worker going away drops its answer.
mergeInto(LibraryManager.library, {
  bulwark_fetch_start__deps: ["malloc"],
  bulwark_fetch_start: function (worker, id, url, method, body, type, maxBytes, timeoutMs) {
    const owners = Module.bulwarkFetchOwners || (Module.bulwarkFetchOwners = new Map());
    if (!owners.has(worker)) owners.set(worker, new Map());
    const transfers = owners.get(worker);
    const target = UTF8ToString(url);
    const verb = UTF8ToString(method);
    const text = UTF8ToString(body);
    const contentType = UTF8ToString(type);
    const abort = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      abort.abort();
    }, timeoutMs);
    transfers.set(id, abort);
    const finish = (status, bytes, error) => {
      clearTimeout(timer);
      if (owners.get(worker) !== transfers || !transfers.delete(id)) return; // cancelled or gone
      const size = bytes ? bytes.length : 0;
      const data = _malloc(Math.max(size, 1));
      if (size) HEAPU8.set(bytes, data);
      const errorBytes = lengthBytesUTF8(error) + 1;
      const errorText = _malloc(errorBytes);
      stringToUTF8(error, errorText, errorBytes);
      Module["_BulwarkFetchDone"](worker, id, status, data, size, errorText);
    };
    // The desktop speaks only https, redirects included; so does this.
    if (!target.startsWith("https://")) {
      setTimeout(() => finish(0, null, "only https is spoken: " + target));
      return;
    }
    const init = { method: verb, redirect: "follow", credentials: "omit", signal: abort.signal };
    if (verb === "POST") {
      init.body = text;
      if (contentType) init.headers = { "Content-Type": contentType };
    }
    fetch(target, init)
      .then(async (response) => {
        if (!response.url.startsWith("https://"))
          return finish(0, null, "redirected away from https: " + response.url);
        const reader = response.body.getReader();
        const parts = [];
        let size = 0;
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          size += part.value.length;
          if (size > maxBytes) {
            abort.abort();
            return finish(response.status, null, "response larger than " + maxBytes + " bytes");
          }
          parts.push(part.value);
        }
        const all = new Uint8Array(size);
        let at = 0;
        for (const part of parts) {
          all.set(part, at);
          at += part.length;
        }
        finish(response.status, all, response.status >= 400 ? "HTTP " + response.status : "");
      })
      .catch((e) => finish(0, null, timedOut ? "timed out after " + timeoutMs + " ms" : String(e.message || e)));
  },
  bulwark_fetch_cancel: function (worker, id) {
    const transfers = Module.bulwarkFetchOwners && Module.bulwarkFetchOwners.get(worker);
    const abort = transfers && transfers.get(id);
    if (!abort) return;
    transfers.delete(id);
    abort.abort();
  },
  bulwark_fetch_forget: function (worker) {
    const transfers = Module.bulwarkFetchOwners && Module.bulwarkFetchOwners.get(worker);
    if (!transfers) return;
    Module.bulwarkFetchOwners.delete(worker);
    for (const abort of transfers.values()) abort.abort();
  },
});
