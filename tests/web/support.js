// What the browser build's tests share: where things are, the skip list, running the games.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { execFile } = require("node:child_process");

const source = path.resolve(__dirname, "..", "..");
const web = path.resolve(process.env.GLOAMKEEP_WEB_BUILD || path.join(source, "build", "web"));
const native = path.resolve(process.env.GLOAMKEEP_NATIVE ||
  path.join(source, "build", "release", "gloamkeep"));

// program -> [{ pattern, why }]
const skips = new Map();
for (const line of fs.readFileSync(path.join(__dirname, "node-skips.txt"), "utf8").split("\n")) {
  if (!line.trim() || line.startsWith("#")) continue;
  const [program, pattern, why] = line.split("\t");
  if (!skips.has(program)) skips.set(program, []);
  skips.get(program).push({ pattern, why });
}

// Runs a program to its end: { code, stdout, stderr }.
function run(file, args, options = {}) {
  return new Promise((resolve) => {
    execFile(file, args, { maxBuffer: 64 * 1024 * 1024, ...options }, (error, stdout, stderr) => {
      resolve({ code: error ? (typeof error.code === "number" ? error.code : -1) : 0, stdout, stderr });
    });
  });
}

// The native game and the same game built for the browser, run in node.
function runNative(args, options) {
  return run(native, args, options);
}
function runWasm(args, options) {
  return run(process.execPath,
    ["--no-experimental-fetch", path.join(web, "node", "gloamkeep_node.js"), ...args], options);
}

function temporaryFolder(name) {
  return fs.mkdtempSync(path.join(require("node:os").tmpdir(), `gloamkeep-web-${name}-`));
}

module.exports = { source, web, native, skips, run, runNative, runWasm, temporaryFolder };
