// Keeps a copy of the page's files, so the game starts offline after the first visit.
// The network is asked first (a new build is taken at once); the copy answers without one.
"use strict";
const STORE = "bulwark-page";
const FILES = ["./", "index.html", "loader.js", "bulwark.js", "bulwark.wasm", "manifest.webmanifest", "icon-256.png", "icon-512.png"];
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(STORE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(STORE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }))
  );
});
