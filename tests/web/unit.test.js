// The engine's and the game's unit tests, built for the browser and run in node: one test here
// per program, each case that needs what the browser lacks skipped by name (node-skips.txt).
"use strict";
const { describe, it, test } = require("node:test");
const assert = require("node:assert");
const { execFile } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { web, source, skips } = require("./support");

const programs = fs.readdirSync(path.join(web, "node-tests")).filter((f) => f.endsWith(".js"));

for (const [program, list] of skips) {
  for (const { pattern, why } of list) {
    test(`${program} ${pattern}`, { skip: why }, () => {});
  }
}

test("every unit test program was built", () => {
  assert.ok(programs.length >= 10, `only ${programs.length} programs in ${web}/node-tests`);
});

// Side by side, as CTest runs the native ones.
const jobs = Math.max(1, Math.min(require("node:os").cpus().length, 6));
describe("unit test programs", { concurrency: jobs }, () => {
  for (const file of programs) {
    const program = path.basename(file, ".js");
    const skipped = (skips.get(program) || []).map((s) => s.pattern);
    if (skipped.includes("*")) continue;
    it(program, { timeout: 600000 }, async () => {
      const args = ["--no-experimental-fetch", path.join(web, "node-tests", file),
        "--gtest_color=no"];
      if (skipped.length) args.push(`--gtest_filter=-${skipped.join(":")}`);
      const { code, output } = await new Promise((resolve) => {
        execFile(process.execPath, args, {
          cwd: path.join(web, "node-tests"),
          env: { ...process.env, GLOAMKEEP_SOURCE_DIR: source },
          maxBuffer: 64 * 1024 * 1024,
        }, (error, stdout, stderr) => {
          resolve({ code: error ? error.code : 0, output: stdout + stderr });
        });
      });
      const failed = output.split("\n").filter((l) => /^\[  FAILED  \] \S+\.\S+ \(/.test(l));
      const passed = /\[  PASSED  \] (\d+) test/.exec(output);
      assert.strictEqual(code, 0, `${program} failed:\n${failed.join("\n")}\n${output.slice(-4000)}`);
      assert.ok(passed && Number(passed[1]) > 0, `${program} ran no test:\n${output.slice(-2000)}`);
    });
  }
});
