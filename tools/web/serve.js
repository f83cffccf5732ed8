#!/usr/bin/env node
// Serves the browser build's page folder: node tools/web/serve.js DIR [--port N] [--host H]
//   [--services-url URL [--ad-network server|house]] [--config FILE]
// Loopback by default (127.0.0.1, which browsers treat as a secure origin, so the service
// worker and storage work); --port 0 picks a free port. The first line printed is the URL.
// The page's config.json can be given instead of the folder's own: made from --services-url
// and --ad-network, or read from FILE at each request (so a test can write it once it
// knows the services' address).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const args = process.argv.slice(2);
const root = path.resolve(args[0] || "build-web/page");
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const port = Number(option("--port", "8080"));
const host = option("--host", "127.0.0.1");
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve.js: --port must be 0 to 65535, not ${option("--port")}`);
  process.exit(2);
}
if (!fs.existsSync(path.join(root, "index.html"))) {
  console.error(`serve.js: ${root} has no index.html: build it with ./build.sh web`);
  process.exit(2);
}

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".css": "text/css; charset=utf-8",
};

const servicesUrl = option("--services-url", "");
const adNetwork = option("--ad-network", "");
const configFile = option("--config", "");
const madeConfig = servicesUrl ? JSON.stringify({ servicesUrl, ...(adNetwork ? { adNetwork } : {}) }) : null;

const server = http.createServer((request, response) => {
  const url = new URL(request.url, "http://page");
  if (url.pathname === "/config.json" && (madeConfig || configFile)) {
    let text = madeConfig;
    try {
      if (!text) text = fs.readFileSync(configFile, "utf8");
    } catch (e) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("no config\n");
      return;
    }
    response.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" }).end(text);
    return;
  }
  let name;
  try {
    name = decodeURIComponent(url.pathname);
  } catch (e) {
    // A broken escape ("/%E0") is the asker's error; thrown, it would end the server.
    response.writeHead(400, { "Content-Type": "text/plain" }).end("bad path\n");
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  // Nothing outside the folder, whatever the path says.
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") return response.end();
    fs.createReadStream(file).pipe(response);
  });
});
server.listen(port, host, () => {
  const shown = host.includes(":") ? `[${host}]` : host;
  console.log(`http://${shown}:${server.address().port}/`);
});
