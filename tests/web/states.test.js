// The same scripts played by the native game and by the browser build in node give the very
// same state lines, the same errors and the same exit status: a browser run replays as a
// native one does.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { runNative, runWasm, temporaryFolder } = require("./support");

const scripts = path.join(__dirname, "scripts");
const cases = [
  { name: "the loader and the menu", args: ["--seed", "7"], script: "start.txt" },
  { name: "night 1 through its rooms", args: ["--night", "1", "--seed", "7"], script: "night.txt" },
  { name: "night 3 through its rooms", args: ["--night", "3", "--seed", "3"], script: "night.txt" },
  { name: "a desktop's night", args: ["--night", "2", "--seed", "11", "--device", "desktop"],
    script: "night.txt" },
  { name: "a script that cannot act", args: ["--seed", "7"], script: "bad.txt" },
];

for (const c of cases) {
  test(`${c.name} plays alike natively and in the browser build`, { timeout: 600000 }, async () => {
    const runs = await Promise.all(["native", "wasm"].map(async (kind) => {
      const folder = temporaryFolder(kind);
      const args = ["--headless", "--data-dir", folder, ...c.args, "--script",
        path.join(scripts, c.script)];
      const run = await (kind === "native" ? runNative : runWasm)(args);
      fs.rmSync(folder, { recursive: true, force: true });
      // The data folder's name differs between the two runs.
      run.stderr = run.stderr.split(folder).join("DATA");
      return run;
    }));
    const [native, wasm] = runs;
    assert.ok(native.stdout.includes('"frame"'), `no state line natively:\n${native.stderr}`);
    assert.strictEqual(wasm.code, native.code, `exit status; browser build's errors:\n${wasm.stderr}`);
    assert.strictEqual(wasm.stdout, native.stdout);
    assert.strictEqual(wasm.stderr, native.stderr);
  });
}

// The saves are the same files either way: what one build writes, the other reads, through the
// same cipher, Base64 and SQLite.
test("saves written by either build are read by the other", { timeout: 600000 }, async () => {
  for (const [writer, reader] of [[runNative, runWasm], [runWasm, runNative]]) {
    const folder = temporaryFolder("saves");
    const save = ["--headless", "--data-dir", folder, "--seed", "7", "--script",
      path.join(scripts, "save.txt")];
    const first = await writer(save);
    assert.strictEqual(first.code, 0, first.stderr);
    assert.deepStrictEqual(JSON.parse(first.stdout.split("\n")[0]).notifications, []);
    const second = await reader(save);
    fs.rmSync(folder, { recursive: true, force: true });
    assert.strictEqual(second.code, 0, second.stderr);
    assert.doesNotMatch(second.stderr, /damaged|could not|error/i, "every entry read");
    assert.deepStrictEqual(JSON.parse(second.stdout.split("\n")[0]).notifications, [1, 2, 3]);
  }
});
