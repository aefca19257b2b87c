// The browser build's figures (scripts/web --bench): what a player downloads, and, in headless
// Chromium drawing with SwiftShader (a CPU renderer, so slower than a phone's GPU), the time
// from opening the page to the first frame of night 1 and the frames of the night as it plays
// at 1280x720. Prints them; no goal is checked here.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { spawn } = require("node:child_process");
const puppeteer = require("puppeteer-core");
const { web, source, launchOptions, temporaryFolder } = require("./support");

const frames = Number(process.env.GLOAMKEEP_BENCH_FRAMES || 300);

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(web, file)), { level: 9 }).length;
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

(async () => {
  const wasm = gzipped("gloamkeep.wasm");
  const js = gzipped("gloamkeep.js");
  console.log(`download: gloamkeep.wasm ${fs.statSync(path.join(web, "gloamkeep.wasm")).size} B ` +
    `(${wasm} B gzipped), gloamkeep.js ${fs.statSync(path.join(web, "gloamkeep.js")).size} B ` +
    `(${js} B gzipped): ${((wasm + js) / 1e6).toFixed(2)} MB gzipped in all`);

  const server = spawn(process.execPath, [path.join(source, "app", "web", "serve.js"), web, "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const address = await new Promise((resolve) => server.stdout.once("data", (d) => resolve(d.toString().trim())));
  const profile = temporaryFolder("bench");
  const browser = await puppeteer.launch(launchOptions(profile));
  try {
    const runs = [];
    for (let run = 0; run < 3; ++run) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 720 });
      await page.goto(`${address}index.html?args=${encodeURIComponent("--night 1 --seed 7")}`);
      await page.waitForFunction((n) => window.gloamkeep.frameTimes.length >= n,
        { timeout: 900000, polling: 200 }, frames + 32);
      runs.push(await page.evaluate(() => window.gloamkeep.frameTimes.slice()));
      await page.close();
    }
    for (const [i, times] of runs.entries()) {
      // --night loads the night at the end of the first frame: the second frame is its first.
      const firstNightFrame = times[1];
      const played = times.slice(32, 32 + frames + 1);
      const intervals = played.slice(1).map((t, k) => t - played[k]).sort((a, b) => a - b);
      const seconds = (played[played.length - 1] - played[0]) / 1000;
      const over = intervals.filter((d) => d > 34).length / intervals.length;
      console.log(`run ${i + 1}: first frame of night 1 at ${firstNightFrame.toFixed(0)} ms after ` +
        `the page was opened; ${frames} frames at ${(frames / seconds).toFixed(1)} per second, ` +
        `median ${percentile(intervals, 0.5).toFixed(1)} ms, 95th percentile ` +
        `${percentile(intervals, 0.95).toFixed(1)} ms, ${(over * 100).toFixed(0)} % over 34 ms`);
    }
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(`bench: ${error.stack || error}`);
  process.exit(1);
});
