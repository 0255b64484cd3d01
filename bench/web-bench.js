// The browser build's first frame, first and returning visits, side by side with three other pages
// in the same run: the least page of our own that draws the same 16 cells (bench/web-least/), the
// least Emscripten page that draws them from C (bench/web-least-wasm/, compiled here), and the puzzle
// collection's Fifteen built with the same Debian emcc (bench/fifteen-web.sh). Every round opens the
// four in a turn, the turn's order rotated by one from round to round, each in a fresh browser
// context: a first visit (no cache, no service worker), then, in the same context, a returning visit
// (the page again, from the HTTP cache, or from the service worker's cache for Zormi).
// Run: [ZORMI_BENCH_BEFORE=SITE] node bench/web-bench.js [RUNS] after scripts/build-web.sh.
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const L = require("../tests/web/lib");

const RUNS = Number(process.argv[2] || 15);

// Stamps, in the page's own clock from its navigation, the first animation frame after the 15th
// number reached a canvas: the frame that shows the whole board.
const STAMP = () => {
  let numbers = 0;
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function () {
    const result = fillText.apply(this, arguments);
    if (++numbers === 15) requestAnimationFrame(() => { window.__frame = performance.now(); });
    return result;
  };
};

async function visit(context, url) {
  const page = await context.newPage();
  const paths = [];
  page.on("requestfinished", (r) => paths.push(new URL(r.url()).pathname));
  await page.goto(url);
  await page.waitForFunction(() => window.__frame !== undefined, null, {timeout: 60000});
  const frame = await page.evaluate(() => window.__frame);
  return {page, frame, paths};
}

// A first visit in a fresh context, then a returning one. A player comes back after the first visit
// has settled: the service worker installed, the page closed (which is when Zormi keeps its look).
async function firstAndReturning(browser, target) {
  const context = await browser.newContext();
  await context.addInitScript(STAMP);
  try {
    const first = await visit(context, target.url);
    if (target.worker) await first.page.evaluate(() => navigator.serviceWorker.ready);
    await first.page.waitForLoadState("networkidle");
    await first.page.close({runBeforeUnload: false});
    const again = await visit(context, target.url);
    await again.page.close();
    return {first: first.frame, returning: again.frame, paths: first.paths};
  } finally {
    await context.close();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Every file a first visit fetches (the page's own requests, and for Zormi every file its service
// worker's install fetches, which the page's requests do not show), gzip-compressed at level 9 as
// a server would send it.
function download(target, paths) {
  const names = new Set(paths.filter((p) => p.startsWith(target.prefix)).map((p) => p.slice(target.prefix.length)));
  if (target.worker) {
    const worker = fs.readFileSync(path.join(target.dir, "sw.js"), "utf8");
    const listed = /const FILES = \[([^\]]*)\]/.exec(worker)[1].match(/"([^"]+)"/g).map((q) => q.slice(1, -1));
    listed.forEach((name) => names.add(name === "./" ? "" : name));
    names.add("sw.js");
  }
  const files = [];
  for (const name of [...names].sort()) {
    const file = path.join(target.dir, name || target.index);
    if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) continue;
    const raw = fs.readFileSync(file);
    files.push({name: name || "./", raw: raw.length, gz: zlib.gzipSync(raw, {level: 9}).length});
  }
  return files;
}

(async () => {
  // One server for all, so that the pages come from the same origin and the same process.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zormi-bench-"));
  const leastWasm = path.join(root, "least-wasm");
  fs.mkdirSync(leastWasm);
  fs.copyFileSync(path.join(__dirname, "web-least-wasm/index.html"), path.join(leastWasm, "index.html"));
  // Debian's emcc finds its acorn among Debian's Node.js modules only.
  const here = (name) => path.join(__dirname, "web-least-wasm", name);
  const nodePath = [process.env.NODE_PATH, "/usr/share/nodejs"].filter(Boolean).join(":");
  execFileSync("emcc", ["-O2", "-sENVIRONMENT=web", "-sFILESYSTEM=0", "--pre-js", here("page.js"), here("least.c"),
    "-o", path.join(leastWasm, "least.js")], {stdio: "inherit", env: {...process.env, NODE_PATH: nodePath}});
  const fifteen = execFileSync(path.join(__dirname, "fifteen-web.sh"), {stdio: ["ignore", "pipe", "inherit"]})
    .toString().trim().split("\n").pop();
  const targets = [
    {name: "least JS", dir: path.join(__dirname, "web-least"), index: "index.html"},
    {name: "least Emscripten", dir: leastWasm, index: "index.html"},
    {name: "Zormi", dir: L.SITE, index: "index.html", worker: true},
    {name: "Fifteen", dir: fifteen, index: "fifteen.html", page: "fifteen.html"},
  ];
  // ZORMI_BENCH_BEFORE=DIR: another build's site (an older one, say) measured in the same turns.
  if (process.env.ZORMI_BENCH_BEFORE)
    targets.push({name: "Zormi before", dir: path.resolve(process.env.ZORMI_BENCH_BEFORE), index: "index.html", worker: true});
  targets.forEach((t, i) => {
    t.prefix = `/${i}/`;
    fs.symlinkSync(t.dir, path.join(root, String(i)));
    t.first = [];
    t.returning = [];
    t.paths = new Set();
  });
  const server = await L.startServer(root);
  const browser = await L.launch();
  const load = [os.loadavg()];
  try {
    for (const t of targets) {
      t.url = server.origin + t.prefix + (t.page || "");
      await firstAndReturning(browser, t);  // one visit of each before measuring
    }
    for (let round = 0; round < RUNS; ++round) {
      for (let k = 0; k < targets.length; ++k) {
        const t = targets[(round + k) % targets.length];
        const r = await firstAndReturning(browser, t);
        t.first.push(r.first);
        t.returning.push(r.returning);
        r.paths.forEach((p) => t.paths.add(p));
      }
    }
    load.push(os.loadavg());
    for (const t of targets) t.files = download(t, [...t.paths]);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(root, {recursive: true, force: true});
  }

  const [least, wasm, game, peer, before] = targets;
  console.log(`${RUNS} rounds; load average (1, 5, 15 min) ${load.map((l) => l.map((x) => x.toFixed(1)).join(" ")).join(" at the start, ")} at the end`);
  console.log("First visit downloads, gzip:");
  for (const t of targets) {
    const files = t.files;
    t.gz = files.reduce((sum, f) => sum + f.gz, 0);
    console.log(`  ${t.name}: ${(t.gz / 1024).toFixed(1)} KiB (${files.map((f) => `${f.name} ${(f.gz / 1024).toFixed(1)}`).join(", ")})`);
  }
  // A ratio is taken within a round, page against page, and the median of the rounds' ratios given.
  const ratio = (a, b, kind) => median(a[kind].map((x, i) => x / b[kind][i]));
  console.log("\nFirst complete frame, ms from the navigation (median; min–max):");
  console.log("| Page | First visit | Returning visit | Download, gzip |");
  console.log("|---|---|---|---|");
  for (const t of targets) {
    const cell = (xs) => `${median(xs).toFixed(1)} (${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)})`;
    console.log(`| ${t.name} | ${cell(t.first)} | ${cell(t.returning)} | ${(t.gz / 1024).toFixed(1)} KiB |`);
  }
  console.log("\nRatios, median of the rounds' own (first visit / returning visit):");
  for (const [a, b, budget] of [[game, wasm, "budget ≤ 1.3 / ≤ 1.3"], [game, peer, "budget ≤ 0.9"], [game, least, ""],
    [wasm, least, ""], [peer, wasm, ""], ...(before ? [[before, wasm, ""], [before, peer, ""], [game, before, ""]] : [])]) {
    console.log(`  ${a.name} ÷ ${b.name}: ${ratio(a, b, "first").toFixed(2)} / ${ratio(a, b, "returning").toFixed(2)}` +
      (budget ? `  (${budget})` : ""));
  }
  console.log("\nEvery visit, in round order (first visits; returning visits):");
  for (const t of targets) {
    console.log(`  ${t.name}: ${t.first.map((x) => x.toFixed(0)).join(" ")}; ${t.returning.map((x) => x.toFixed(0)).join(" ")}`);
  }
})();
