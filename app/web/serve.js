// Serves the browser build (build/web) over HTTP: node serve.js FOLDER [PORT [HOST]].
// Files are sent gzipped to browsers that take it, as a web server in production would, and
// the wasm with its own type so that browsers compile it as it arrives. Prints the address.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const folder = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8080);
const host = process.argv[4] || "127.0.0.1";
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".txt": "text/plain; charset=utf-8", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
};
const gzipped = new Map();  // path -> { mtime, bytes }

function gzip(file, stat) {
  const kept = gzipped.get(file);
  if (kept && kept.mtime === stat.mtimeMs) return kept.bytes;
  const bytes = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipped.set(file, { mtime: stat.mtimeMs, bytes });
  return bytes;
}

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  // Nothing outside the folder.
  const file = path.join(folder, path.normalize(name));
  if (file !== folder && !file.startsWith(folder + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    };
    let body;
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = gzip(file, stat);
      headers["Content-Encoding"] = "gzip";
      // What the page's loading bar counts: the bytes as they arrive decoded.
      headers["X-Decoded-Length"] = stat.size;
    } else {
      body = fs.readFileSync(file);
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
});
server.on("error", (error) => {
  console.error(`serve: ${error.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const { port: bound } = server.address();
  console.log(`http://${host.includes(":") ? `[${host}]` : host}:${bound}/`);
});
