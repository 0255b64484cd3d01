// The browser's close with a big stored look: a close of the game (Esc, to the page's "closed") while
// localStorage holds a 5 MB Zormi.ini, against one setItem of a value of that size, in turns in one page.
// Budget: the close at most 3 times the setItem. Also counts the storage calls that a start and a close
// make. Run: node bench/web-settings-bench.js [RUNS] after scripts/build-web.sh (and npm ci in tests/web).
"use strict";
const L = require("../tests/web/lib");

const RUNS = Number(process.argv[2] || 9);
const SIZE = 5 * 1000 * 1000;

// Before any script of the page: the time of Esc's keydown, of the page's "closed", and the storage calls.
const WATCH = () => {
  window.__calls = {getItem: 0, setItem: 0};
  for (const name of ["getItem", "setItem"]) {
    const original = Storage.prototype[name];
    Storage.prototype[name] = function () {
      window.__calls[name] += 1;
      return original.apply(this, arguments);
    };
  }
  addEventListener("keydown", (e) => {
    if (e.key === "Escape") window.__closeStart = performance.now();
  }, true);
  new MutationObserver(() => {
    const closed = document.getElementById("closed");
    if (closed && !closed.hidden && window.__closeEnd === undefined) window.__closeEnd = performance.now();
  }).observe(document, {attributes: true, subtree: true, attributeFilter: ["hidden"]});
};

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

(async () => {
  const server = await L.startServer();
  const browser = await L.launch();
  const context = await browser.newContext();
  await context.addInitScript(WATCH);
  const page = await L.openGame(context, server.origin);
  const closes = [], sets = [], ratios = [];
  let calls;
  for (let round = -1; round < RUNS; ++round) {
    // Our sections around one foreign line that fills the value.
    await page.evaluate((size) => {
      const head = "[Font]\r\nSize=8\r\n[Other]\r\nKey=", tail = "\r\n[Form]\r\nBkColor=5\r\n";
      localStorage.setItem("Zormi.ini", head + "v".repeat(size - head.length - tail.length) + tail);
    }, SIZE);
    await page.reload();
    await L.waitForBoard(page);
    const started = await page.evaluate(() => ({...window.__calls}));
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.__closeEnd !== undefined);
    const close = await page.evaluate(() => window.__closeEnd - window.__closeStart);
    const closing = await page.evaluate(() => ({...window.__calls}));
    calls = {start: started, close: {getItem: closing.getItem - started.getItem, setItem: closing.setItem - started.setItem}};
    // One setItem of a value of the same size (a different one, so that the storage cannot skip it).
    const set = await page.evaluate(() => {
      const old = localStorage.getItem("Zormi.ini");
      const value = old.slice(0, -1) + (old.endsWith("x") ? "y" : "x");
      const start = performance.now();
      localStorage.setItem("Zormi.ini", value);
      return performance.now() - start;
    });
    const stored = await page.evaluate(() => localStorage.getItem("Zormi.ini").length);
    if (stored < SIZE) throw new Error(`the stored value has ${stored} characters`);
    if (round < 0) continue;
    closes.push(close), sets.push(set), ratios.push(close / set);
  }
  console.log(`storage calls: a start ${JSON.stringify(calls.start)}, a close ${JSON.stringify(calls.close)}`);
  console.log("| What | Median | min-max |\n|---|---|---|");
  console.log(`| close with a ${SIZE / 1e6} MB stored value | ${median(closes).toFixed(1)} ms | ${Math.min(...closes).toFixed(1)}-${Math.max(...closes).toFixed(1)} |`);
  console.log(`| one setItem of it | ${median(sets).toFixed(1)} ms | ${Math.min(...sets).toFixed(1)}-${Math.max(...sets).toFixed(1)} |`);
  console.log(`| close / setItem (budget <= 3) | ${median(ratios).toFixed(2)} | ${Math.min(...ratios).toFixed(2)}-${Math.max(...ratios).toFixed(2)} |`);
  await browser.close();
  await server.stop();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
