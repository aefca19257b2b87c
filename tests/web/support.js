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

// Chromium from PATH (or GLOAMKEEP_CHROMIUM), headless, drawing WebGL 2 with SwiftShader, with
// the flags a closed network asks for; --no-sandbox only for root, which Chromium needs.
function chromium() {
  if (process.env.GLOAMKEEP_CHROMIUM) return process.env.GLOAMKEEP_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (scripts/web installs Debian's)");
}

function launchOptions(profile) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--disable-renderer-backgrounding"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return {
    executablePath: chromium(), headless: true, args,
    userDataDir: profile || temporaryFolder("profile"),
    defaultViewport: { width: 1280, height: 720 }, protocolTimeout: 900000,
  };
}

module.exports = {
  source, web, native, skips, run, runNative, runWasm, temporaryFolder, chromium, launchOptions,
};

// An 8-bit RGB or RGBA PNG (what the game and Chromium write) as { width, height, rgba }.
function readPng(bytes) {
  const zlib = require("node:zlib");
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], color = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (color !== 2 && color !== 6))
        throw new Error(`PNG of depth ${depth}, colour type ${color}, interlace ${interlace}`);
      channels = color === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predict) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// How far apart two pictures of one size are: the mean absolute difference of each channel
// (0..255) and the share of pixels where a channel differs by more than `far`.
function compareImages(a, b, far = 16) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const sums = [0, 0, 0];
  let off = 0;
  const pixels = a.width * a.height;
  for (let i = 0; i < pixels; ++i) {
    let worst = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(a.rgba[i * 4 + k] - b.rgba[i * 4 + k]);
      sums[k] += d;
      worst = Math.max(worst, d);
    }
    if (worst > far) ++off;
  }
  return { mean: sums.map((s) => s / pixels), offShare: off / pixels };
}

// The spread of brightness in a picture: near 0 for a blank one.
function brightnessSpread(image) {
  let sum = 0, squares = 0;
  const pixels = image.width * image.height;
  for (let i = 0; i < pixels; ++i) {
    const v = (image.rgba[i * 4] + image.rgba[i * 4 + 1] + image.rgba[i * 4 + 2]) / 3;
    sum += v;
    squares += v * v;
  }
  const mean = sum / pixels;
  return Math.sqrt(Math.max(0, squares / pixels - mean * mean));
}

module.exports.readPng = readPng;
module.exports.compareImages = compareImages;
module.exports.brightnessSpread = brightnessSpread;
