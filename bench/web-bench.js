// The browser build's first visit: what it downloads (gzip-compressed, as a server would send it)
// and how soon its first complete frame shows, against the least page of our own that draws the
// same 16 cells (bench/web-least/), in the same run, interleaved, each in a fresh browser context
// (no cache, no service worker). The least Emscripten page (bench/web-least-wasm/, compiled here)
// draws the same cells from C: it shows what of the ratio is the way the page is built.
// Run: node bench/web-bench.js [RUNS] after scripts/build-web.sh.
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const L = require("../tests/web/lib");

const RUNS = Number(process.argv[2] || 15);

// Stamps, in the page's own clock from its navigation, the first animation frame after the 15th
// number reached the canvas: the frame that shows the whole board.
const STAMP = () => {
  let numbers = 0;
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function () {
    const result = fillText.apply(this, arguments);
    if (++numbers === 15) requestAnimationFrame(() => { window.__frame = performance.now(); });
    return result;
  };
};

async function firstFrame(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(STAMP);
  const page = await context.newPage();
  const bytes = new Map();
  page.on("requestfinished", (r) => bytes.set(new URL(r.url()).pathname, true));
  await page.goto(url);
  await page.waitForFunction(() => window.__frame !== undefined);
  const frame = await page.evaluate(() => window.__frame);
  // The service worker's install fetches every file of the site: wait for it, then count them all.
  if (url.includes("/site/")) await page.evaluate(() => navigator.serviceWorker.ready);
  await context.close();
  return {frame, paths: [...bytes.keys()]};
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  // One server for all, so that the pages come from the same origin and the same process.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zormi-bench-"));
  fs.symlinkSync(L.SITE, path.join(root, "site"));
  fs.symlinkSync(path.join(__dirname, "web-least"), path.join(root, "least"));
  const leastWasm = path.join(root, "least-wasm");
  fs.mkdirSync(leastWasm);
  fs.copyFileSync(path.join(__dirname, "web-least-wasm/index.html"), path.join(leastWasm, "index.html"));
  // Debian's emcc finds its acorn among Debian's Node.js modules only.
  const here = (name) => path.join(__dirname, "web-least-wasm", name);
  const nodePath = [process.env.NODE_PATH, "/usr/share/nodejs"].filter(Boolean).join(":");
  execFileSync("emcc", ["-O2", "-sENVIRONMENT=web", "-sFILESYSTEM=0", "--pre-js", here("page.js"), here("least.c"),
    "-o", path.join(leastWasm, "least.js")], {stdio: "inherit", env: {...process.env, NODE_PATH: nodePath}});
  const server = await L.startServer(root);
  const browser = await L.launch();
  try {
    const game = [], least = [], wasm = [];
    let files = new Set();
    await firstFrame(browser, server.origin + "/site/");  // one start of each before measuring
    await firstFrame(browser, server.origin + "/least/");
    await firstFrame(browser, server.origin + "/least-wasm/");
    for (let i = 0; i < RUNS; ++i) {
      const g = await firstFrame(browser, server.origin + "/site/");
      game.push(g.frame);
      g.paths.forEach((p) => files.add(p));
      least.push((await firstFrame(browser, server.origin + "/least/")).frame);
      wasm.push((await firstFrame(browser, server.origin + "/least-wasm/")).frame);
    }
    // What the service worker fetches at its install, which the page's own requests do not show.
    const worker = fs.readFileSync(path.join(L.SITE, "sw.js"), "utf8");
    const listed = /const FILES = \[([^\]]*)\]/.exec(worker)[1].match(/"([^"]+)"/g).map((q) => q.slice(1, -1));
    listed.forEach((name) => files.add("/site/" + (name === "./" ? "" : name)));
    files.add("/site/sw.js");
    let total = 0;
    const rows = [];
    for (const p of [...files].sort()) {
      // "./" is index.html once more: the worker keeps the page under both names.
      const name = p.replace(/^\/site\//, "") || "./";
      const file = path.join(L.SITE, name === "./" ? "index.html" : name);
      if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) continue;
      const raw = fs.readFileSync(file);
      const gz = zlib.gzipSync(raw, {level: 9}).length;
      total += gz;
      rows.push(`  ${name.padEnd(22)} ${String(raw.length).padStart(8)} B  ${String(gz).padStart(7)} B gzip`);
    }
    console.log("First visit downloads:");
    console.log(rows.join("\n"));
    console.log(`  in all: ${(total / 1024).toFixed(1)} KiB gzip (budget 150 KB)`);
    const mg = median(game), ml = median(least), mw = median(wasm);
    console.log(`First complete frame, median of ${RUNS} (ms from navigation): game ${mg.toFixed(1)}, ` +
      `least page ${ml.toFixed(1)}, ratio ${(mg / ml).toFixed(2)} (budget 1.5)`);
    console.log(`  least Emscripten page ${mw.toFixed(1)}: ${(mw / ml).toFixed(2)} of the least page; ` +
      `the game is ${(mg / mw).toFixed(2)} of it`);
    console.log(`  game:  ${game.map((x) => x.toFixed(0)).join(" ")}`);
    console.log(`  least: ${least.map((x) => x.toFixed(0)).join(" ")}`);
    console.log(`  least Emscripten: ${wasm.map((x) => x.toFixed(0)).join(" ")}`);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(root, {recursive: true, force: true});
  }
})();
