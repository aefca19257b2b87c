// The page in a real browser: Debian's Chromium, headless, drawing WebGL 2 with SwiftShader,
// driven through puppeteer-core. Night 1 is drawn as the native game draws it, a touch on Pause
// opens the pause screen, the saves outlive a reload, and a second tab is refused.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { spawn, execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");
const support = require("./support");

const { web, source } = support;
const output = path.join(web, "test-output");
let server;
let address;

async function launch() {
  const profile = support.temporaryFolder("profile");
  const browser = await puppeteer.launch(support.launchOptions(profile));
  browser.profile = profile;
  return browser;
}

async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// Opens the game with the command line in the address, as a player's link would.
async function openGame(browser, args, { page, viewport } = {}) {
  page = page || (await browser.newPage());
  if (viewport) await page.setViewport(viewport);
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.goto(`${address}index.html?args=${encodeURIComponent(args)}`);
  return page;
}

const gameState = (page) => page.evaluate(() => ({
  lines: window.gloamkeep.lines.filter((l) => l.startsWith("{")),
  errors: window.gloamkeep.errors,
  frames: window.gloamkeep.frameTimes.length,
  exitStatus: window.gloamkeep.exitStatus,
}));

async function until(page, condition, argument, timeout = 300000) {
  await page.waitForFunction(condition, { timeout, polling: 100 }, argument);
  return gameState(page);
}
const linesAtLeast = (page, n) => until(page, (n) =>
  window.gloamkeep.lines.filter((l) => l.startsWith("{")).length >= n, n);
const ended = (page) => until(page, () => window.gloamkeep.exitStatus !== null);
// After the game has ended, until its last saves are in IndexedDB.
const savesWritten = (page) => until(page, () => !Module.savesBusy());

// The records of the page's IndexedDB copy of the saves: { path: Uint8Array length or null }.
const keptFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("/saves");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const store = open.result.transaction("FILE_DATA").objectStore("FILE_DATA");
    const all = store.getAllKeys();
    all.onsuccess = () => { open.result.close(); resolve(all.result); };
    all.onerror = () => reject(all.error);
  };
}));

// Replaces what IndexedDB holds for one saved file, as a damaged disk or browser would.
const damageKeptFile = (page, file, contents) => page.evaluate((file, contents) =>
  new Promise((resolve, reject) => {
    const open = indexedDB.open("/saves");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction("FILE_DATA", "readwrite");
      const store = transaction.objectStore("FILE_DATA");
      const got = store.get(file);
      got.onsuccess = () => {
        const record = got.result;
        record.contents = contents === null ? 42 : new TextEncoder().encode(contents);
        record.timestamp = new Date();
        store.put(record, file);
      };
      transaction.oncomplete = () => { open.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), file, contents);

before(async () => {
  fs.mkdirSync(output, { recursive: true });
  // The scripts are fetched from beside the page.
  fs.cpSync(path.join(__dirname, "scripts"), path.join(web, "test-scripts"), { recursive: true });
  server = spawn(process.execPath, [path.join(source, "app", "web", "serve.js"), web, "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  address = await new Promise((resolve, reject) => {
    server.stdout.once("data", (data) => resolve(data.toString().trim()));
    server.once("exit", (code) => reject(new Error(`the server ended with ${code}`)));
  });
});

after(() => {
  if (server) server.kill();
});

// The native game in a real window on Xvfb, as tests/screen runs it.
async function nativeWindowRun(args) {
  const state = path.join(output, "xvfb-state.txt");
  execFileSync(path.join(source, "tests", "screen", "xvfb.sh"), ["start", state]);
  try {
    const display = fs.readFileSync(state, "utf8").split(" ")[0];
    return await support.runNative(args, {
      env: { ...process.env, DISPLAY: display, LIBGL_ALWAYS_SOFTWARE: "1", WAYLAND_DISPLAY: "" },
    });
  } finally {
    execFileSync(path.join(source, "tests", "screen", "xvfb.sh"), ["stop", state]);
  }
}

test("night 1 is drawn in the browser as in the native window", { timeout: 900000 }, async () => {
  const args = "--size 1280x720 --night 1 --seed 7 --script test-scripts/shot.txt";
  const folder = support.temporaryFolder("native-shot");
  const native = await nativeWindowRun([...args.replace("test-scripts/", "").split(" ")
    .map((a) => (a === "shot.txt" ? path.join(__dirname, "scripts", "shot.txt") : a)),
  "--data-dir", folder]);
  assert.strictEqual(native.code, 0, native.stderr);
  const nativeShot = support.readPng(fs.readFileSync(path.join(folder, "night1.png")));
  fs.copyFileSync(path.join(folder, "night1.png"), path.join(output, "night1-native.png"));
  fs.rmSync(folder, { recursive: true, force: true });

  const browser = await launch();
  try {
    const page = await openGame(browser, args);
    await linesAtLeast(page, 1);
    await page.screenshot({ path: path.join(output, "night1-page.png") });
    const run = await ended(page);
    assert.strictEqual(run.exitStatus, 0, run.errors.join("\n"));
    const bytes = await page.evaluate(() => {
      const data = Module.FS.readFile("/saves/night1.png");
      let text = "";
      for (let i = 0; i < data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(text);
    });
    fs.writeFileSync(path.join(output, "night1-browser.png"), Buffer.from(bytes, "base64"));
    const browserShot = support.readPng(Buffer.from(bytes, "base64"));

    // The same script gives the same state in both.
    const nativeLines = native.stdout.split("\n").filter((l) => l.startsWith("{"));
    assert.deepStrictEqual(run.lines, nativeLines);
    // Drawn, not blank, and within a small difference of the native frame (two software
    // renderers, Mesa's and SwiftShader, round a little differently).
    assert.ok(support.brightnessSpread(browserShot) > 4, "the browser's frame is blank");
    const page_ = support.readPng(fs.readFileSync(path.join(output, "night1-page.png")));
    assert.ok(support.brightnessSpread(page_) > 4, "the page shows a blank canvas");
    const difference = support.compareImages(browserShot, nativeShot);
    console.log(`night 1: mean difference ${difference.mean.map((m) => m.toFixed(2)).join("/")}` +
      ` a channel, ${(difference.offShare * 100).toFixed(2)} % of pixels off by more than 16`);
    for (const mean of difference.mean) assert.ok(mean <= 2, `mean difference ${mean} > 2`);
    assert.ok(difference.offShare <= 0.01, `${difference.offShare * 100} % of pixels are off`);
  } finally {
    await close(browser);
  }
});

test("a touch on Pause opens the pause screen on a phone, and the sound starts with it", { timeout: 600000 }, async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, "--night 1 --seed 7 --script test-scripts/touch.txt",
      { viewport: { width: 1280, height: 720, hasTouch: true, isMobile: true } });
    const first = await linesAtLeast(page, 1);
    assert.strictEqual(JSON.parse(first.lines[0]).extraRoom, "none");
    await page.screenshot({ path: path.join(output, "phone-night.png") });
    // A phone's browser keeps the sound suspended until the player's first gesture (headless
    // Chromium lets it start anyway, so it is suspended here as a phone would have it).
    const silent = await page.evaluate(async () => {
      await Promise.all(window.gloamkeep.contexts().map((c) => c.suspend()));
      return window.gloamkeep.audioStates();
    });
    assert.ok(silent.length > 0 && silent.every((s) => s === "suspended"), `${silent}`);
    // The Pause button, at the top right of the HUD.
    await page.touchscreen.tap(1213, 62);
    await page.waitForFunction(() => window.gloamkeep.audioStates().every((s) => s === "running"),
      { timeout: 10000 });
    const second = await linesAtLeast(page, 2);
    await page.screenshot({ path: path.join(output, "phone-paused.png") });
    const paused = JSON.parse(second.lines[1]);
    assert.strictEqual(paused.extraRoom, "pause", second.lines[1]);
    assert.strictEqual(paused.isPaused, true);
    await ended(page);
  } finally {
    await close(browser);
  }
});

test("hiding the page pauses the night, and it comes back on the pause screen", { timeout: 600000 },
  async () => {
    const browser = await launch();
    try {
      const page = await openGame(browser, "--night 1 --seed 7 --script test-scripts/hide.txt");
      const first = await linesAtLeast(page, 1);
      assert.strictEqual(JSON.parse(first.lines[0]).isPaused, false);
      // Another tab in front hides this one, as switching apps on a phone does.
      const other = await browser.newPage();
      await other.bringToFront();
      assert.strictEqual(await page.evaluate(() => document.visibilityState), "hidden");
      await new Promise((resolve) => setTimeout(resolve, 500));
      await page.bringToFront();
      const second = await linesAtLeast(page, 2);
      const back = JSON.parse(second.lines[1]);
      assert.strictEqual(back.isPaused, true, second.lines[1]);
      assert.strictEqual(back.extraRoom, "pause");
      await ended(page);
    } finally {
      await close(browser);
    }
  });

test("the canvas fills the viewport at the device's pixel ratio", { timeout: 300000 }, async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, "--seed 7",
      { viewport: { width: 640, height: 360, deviceScaleFactor: 2 } });
    await until(page, () => window.gloamkeep.frameTimes.length >= 3);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const box = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
    });
    assert.deepStrictEqual(canvas, { width: 1280, height: 720, cssWidth: 640, cssHeight: 360 });
  } finally {
    await close(browser);
  }
});

test("the saves outlive a reload, and a damaged copy is kept aside", { timeout: 600000 }, async () => {
  const browser = await launch();
  try {
    const args = "--seed 7 --script test-scripts/save.txt";
    const page = await openGame(browser, args);
    const first = await ended(page);
    assert.strictEqual(first.exitStatus, 0, first.errors.join("\n"));
    assert.deepStrictEqual(JSON.parse(first.lines[0]).notifications, [], "a first start");
    await savesWritten(page);
    const kept = await keptFiles(page);
    for (const file of ["/saves/prefs.db", "/saves/notifications.db", "/saves/games-service.db"])
      assert.ok(kept.includes(file), `${file} is not in IndexedDB: ${kept}`);

    // The reminders the first run scheduled as it went to the background are read back.
    await openGame(browser, args, { page });
    const second = await ended(page);
    assert.strictEqual(second.exitStatus, 0, second.errors.join("\n"));
    assert.deepStrictEqual(JSON.parse(second.lines[0]).notifications, [1, 2, 3]);
    await savesWritten(page);

    // Damaged copies: bytes that are no database, and a record with no bytes at all.
    await damageKeptFile(page, "/saves/prefs.db", "not a database at all");
    await damageKeptFile(page, "/saves/notifications.db", null);
    await openGame(browser, args, { page });
    const third = await ended(page);
    assert.strictEqual(third.exitStatus, 0, third.errors.join("\n"));
    const errors = third.errors.join("\n");
    assert.match(errors, /prefs\.db is damaged .*kept it as \/saves\/prefs\.db\.damaged-1/);
    assert.match(errors, /browser's copy of \/saves\/notifications\.db is damaged/);
    assert.match(errors, /notifications\.db is damaged .*kept it as \/saves\/notifications\.db\.damaged-1/);
    assert.deepStrictEqual(JSON.parse(third.lines[0]).notifications, [], "started afresh");
    await savesWritten(page);
    const after = await keptFiles(page);
    assert.ok(after.includes("/saves/prefs.db.damaged-1"), `not kept aside: ${after}`);
    assert.ok(after.includes("/saves/prefs.db"), `no new store: ${after}`);
  } finally {
    await close(browser);
  }
});

test("a second tab on the same saves says so and does not open them", { timeout: 600000 }, async () => {
  const browser = await launch();
  try {
    const first = await openGame(browser, "--seed 7");
    await until(first, () => window.gloamkeep.frameTimes.length >= 3);
    const second = await openGame(browser, "--seed 7");
    const refused = await ended(second);
    assert.strictEqual(refused.exitStatus, 1);
    assert.match(refused.errors.join("\n"), /in use by another running copy of the game/);
    const notice = await second.$eval("#notice", (n) => n.textContent);
    assert.match(notice, /in use by another running copy of the game/);
    assert.strictEqual((await gameState(first)).exitStatus, null, "the first tab plays on");

    // Once the first tab is closed, the second may play.
    await first.close();
    await openGame(browser, "--seed 7", { page: second });
    const playing = await until(second, () => window.gloamkeep.frameTimes.length >= 3);
    assert.strictEqual(playing.exitStatus, null, playing.errors.join("\n"));
  } finally {
    await close(browser);
  }
});

// Over plain http from another machine the page has no Web Locks, and tabs ask one another on a
// BroadcastChannel instead: two tabs opened at once (a browser restoring its last session) still
// leave the saves to one of them (a tab still asking answers as one that holds them).
test("without Web Locks, of two tabs opened at once one takes the saves", { timeout: 600000 }, async () => {
  const browser = await launch();
  try {
    const pages = await Promise.all([0, 1].map(async () => {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
      });
      return page;
    }));
    await Promise.all(pages.map((page) => openGame(browser, "--seed 7", { page })));
    // Each in front in turn, as a hidden tab draws no frames.
    const states = [];
    for (const page of pages) {
      await page.bringToFront();
      states.push(await until(page, () =>
        window.gloamkeep.exitStatus !== null || window.gloamkeep.frameTimes.length >= 3));
    }
    const refused = states.filter((s) => s.exitStatus === 1);
    const playing = states.filter((s) => s.exitStatus === null);
    assert.strictEqual(playing.length, 1, "one tab plays");
    assert.strictEqual(refused.length, 1, "the other is refused");
    assert.match(refused[0].errors.join("\n"), /in use by another running copy of the game/);
  } finally {
    await close(browser);
  }
});
