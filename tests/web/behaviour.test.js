// The main window's behaviour table (tests/window/behaviour_test.cpp) on the browser layer: built by
// the browser build into build-web/behaviour-tests/ with its driver (tests/window/web/), it runs in
// the real page in Chromium, and reports each case and each failure to the console.
"use strict";
const {test} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const L = require("./lib");

const TABLE = path.resolve(process.env.ZORMI_TABLE || path.join(__dirname, "../../build-web/behaviour-tests"));

test("the behaviour table passes in the page", {timeout: 300000}, async () => {
  assert.ok(fs.existsSync(path.join(TABLE, "window_behaviour_web_tests.js")),
    `no behaviour table at ${TABLE}: build build-web (scripts/build-web.sh) first`);
  const server = await L.startServer(TABLE);
  const browser = await L.launch();
  try {
    const context = await browser.newContext({locale: "ru-RU", deviceScaleFactor: 1});
    const page = await context.newPage();
    const lines = [], errors = [];
    let end = null;
    const ended = new Promise((resolve) => { end = resolve; });
    page.on("console", (message) => {
      const text = message.text();
      if (!text.startsWith("zormi-table: ")) return;
      const line = text.slice("zormi-table: ".length);
      lines.push(line);
      if (line.startsWith("end ")) end(line);
    });
    page.on("pageerror", (e) => {
      errors.push(e.message);
      end("end (the page failed: " + e.message + ")");
    });
    await page.goto(server.origin + "/index.html");
    const last = await ended;
    const failed = lines.filter((l) => l.startsWith("FAILED ") || l.startsWith("failure "));
    assert.deepEqual(errors, [], "errors in the page");
    assert.deepEqual(failed, [], "the table's failures");
    assert.match(last, /^end 0 [1-9][0-9]* passed 0 failed/, "the table's last line");
    console.log(lines.filter((l) => l.startsWith("end ")).join("\n"));
  } finally {
    await browser.close();
    await server.stop();
  }
});
