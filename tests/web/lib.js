// What the browser tests share: a static server for build-web/site, Debian's Chromium through
// playwright-core (no browser of its own is downloaded), and reading the board's pixels.
"use strict";
const {spawn, execFileSync} = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const path = require("node:path");
const {chromium} = require("playwright-core");

const SITE = path.resolve(process.env.ZORMI_SITE || path.join(__dirname, "../../build-web/site"));

function chromiumPath() {
  if (process.env.ZORMI_CHROMIUM) return process.env.ZORMI_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* try the next */ }
  }
  throw new Error("no Chromium on PATH (Debian: apt-get install chromium); or set ZORMI_CHROMIUM");
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
    s.on("error", reject);
  });
}

// The site served as ./run.sh --web serves it (scripts/serve-web.py).
async function startServer(directory = SITE) {
  if (directory === SITE && !fs.existsSync(path.join(SITE, "index.html")))
    throw new Error(`no site at ${SITE}: build build-web first`);
  const port = await freePort();
  const child = spawn("python3", [path.join(__dirname, "../../scripts/serve-web.py"), String(port), directory],
    {stdio: "ignore"});
  const origin = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(origin + "/index.html");
      if (r.ok) break;
    } catch (e) { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  return {origin, stop: () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once("exit", () => resolve());
    child.kill();
  })};
}

function launch() {
  // The machine has no network but its own: Chromium's own connections are turned off.
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-background-networking", "--disable-component-update", "--no-first-run", "--disable-sync",
      "--disable-gpu", "--disable-quic", "--autoplay-policy=no-user-gesture-required"],
  });
}

// Records the numbers the page writes on the canvas and the beeps it starts, before any script runs.
const RECORDER = () => {
  window.__texts = [];
  window.__beeps = 0;
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, x, y) {
    window.__texts.push([String(text), x, y]);
    return fillText.apply(this, arguments);
  };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function () {
    window.__beeps += 1;
    return start.apply(this, arguments);
  };
};

// A test file's server and browser, started before its first test and closed after its last;
// fresh(options) a new context in Russian with the recorder installed, on the file's own defaults.
function suite(defaults = {}) {
  const {before, after} = require("node:test");
  const s = {server: null, browser: null};
  before(async () => {
    s.server = await startServer();
    s.browser = await launch();
  });
  after(async () => {
    await s.browser?.close();
    await s.server?.stop();
  });
  s.fresh = async (options = {}) => {
    const context = await s.browser.newContext({locale: "ru-RU", ...defaults, ...options});
    await context.addInitScript(RECORDER);
    return context;
  };
  return s;
}

async function openGame(context, origin) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(origin + "/");
  await waitForBoard(page);
  return page;
}

// Waits until the board is drawn: timeout in ms (the driver's default when not given).
async function waitForBoard(page, timeout = undefined) {
  await page.waitForFunction(() => {
    const c = document.querySelector("#board canvas");
    return c && !c.hidden && window.__texts !== undefined ? window.__texts.length >= 15 : c && !c.hidden;
  }, null, timeout === undefined ? {} : {timeout});
}

// The canvas's backing store: {width, height, ratio, at(x, y) -> [r, g, b] in logical pixels' device pixels}.
async function canvasPixels(page) {
  const {width, height, data} = await page.evaluate(() => {
    const c = document.querySelector("#board canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return {width: c.width, height: c.height, data: btoa(s)};
  });
  const bytes = Buffer.from(data, "base64");
  return {
    width, height, ratio: width / 200, bytes,
    at(x, y) {
      const i = (y * width + x) * 4;
      return [bytes[i], bytes[i + 1], bytes[i + 2]];
    },
  };
}

// Whether two readings of the canvas hold the same pixels: a dealt board may have its gap where the
// solved one has it, so its cells' shapes alone cannot tell it from the solved one.
const sameImage = (a, b) => a.width === b.width && a.bytes.equals(b.bytes);

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// Where each logical pixel of a cell must be, by the drawing rules: a tile's frame, lit edges and
// black edges, or the face colour (away from the number), or a gap's colour everywhere.
function expectedTilePixel(dx, dy, face, light) {
  const BLACK = [0, 0, 0];
  if ((dy === 49 && dx <= 48) || dx === 49) return BLACK;
  if ((dy === 1 && dx >= 2 && dx <= 48) || (dx === 1 && dy >= 1 && dy <= 48)) return light;
  if (dx === 0 || dx === 48 || dy === 0 || dy === 48) return BLACK;
  if (Math.abs(dx - 25) > 14 || Math.abs(dy - 25) > 11) return face;
  return null;  // the number's box
}

// The differences between the canvas and the rules for a board whose gap is at gap [col, row].
function boardMismatches(px, {face, light, gapColor, gap = [4, 4]}) {
  const bad = [];
  const r = px.ratio;
  for (let col = 1; col <= 4; ++col) {
    for (let row = 1; row <= 4; ++row) {
      const isGap = col === gap[0] && row === gap[1];
      let inked = false;
      for (let dy = 0; dy < 50; ++dy) {
        for (let dx = 0; dx < 50; ++dx) {
          const want = isGap ? gapColor : expectedTilePixel(dx, dy, face, light);
          for (let sy = 0; sy < r; ++sy) {
            for (let sx = 0; sx < r; ++sx) {
              const got = px.at(((col - 1) * 50 + dx) * r + sx, ((row - 1) * 50 + dy) * r + sy);
              if (want === null) {
                if (!same(got, face)) inked = true;
              } else if (!same(got, want) && bad.length < 10) {
                bad.push(`cell ${col},${row} at ${dx},${dy} (+${sx},${sy}): ${got} not ${want}`);
              }
            }
          }
        }
      }
      if (!isGap && !inked) bad.push(`cell ${col},${row}: no number`);
    }
  }
  return bad;
}

// A click at a client point of the board, through the mouse.
async function clickCell(page, col, row, button = "left") {
  const box = await page.locator("#board canvas").boundingBox();
  await page.mouse.click(box.x + (col - 1) * 50 + 25, box.y + (row - 1) * 50 + 25, {button});
}

// The context menu's items by what they do, under the names the form description gives them.
const ITEMS = {NEW_GAME: "N2", SETTINGS: "N1", FONT: "N9", BK_COLOR: "N8", BLOCK_COLOR: "N7", SETTINGS_LINE: "N4",
  DEFAULT: "N3", MENU_LINE: "N5", EXIT: "N6"};

// Opens the menu by a right click and runs the commands along path (ITEMS.SETTINGS, ITEMS.BK_COLOR).
async function runMenu(page, ...names) {
  await clickCell(page, 2, 2, "right");
  for (const name of names) await page.locator(`#menuLayer [data-name="${name}"]`).click();
}

const storedIni = (page) => page.evaluate(() => localStorage.getItem("Zormi.ini"));

// Plays the dealt game back to the solved board: each shuffle step drew one number into the cell
// that was the gap, so undoing the steps is clicking those cells in the reverse order.
async function playBack(page, drawnBefore) {
  await page.evaluate((from) => {
    const canvas = document.querySelector("#board canvas");
    const r = canvas.getBoundingClientRect();
    const steps = window.__texts.slice(from + 15).map(([, x, y]) => [Math.floor(x / 50), Math.floor(y / 50)]);
    for (const [col, row] of steps.reverse()) {
      const init = {clientX: r.left + col * 50 + 25, clientY: r.top + row * 50 + 25, button: 0, pointerId: 1,
        pointerType: "mouse", bubbles: true};
      canvas.dispatchEvent(new PointerEvent("pointerdown", init));
      canvas.dispatchEvent(new PointerEvent("pointerup", init));
    }
  }, drawnBefore);
}

// Deals by F5 and plays the game back: the question comes up.
async function solveDealt(page) {
  const drawnBefore = await page.evaluate(() => window.__texts.length);
  await page.keyboard.press("F5");
  await page.waitForFunction((n) => window.__texts.length >= n + 15 + 1000, drawnBefore);
  await playBack(page, drawnBefore);
  await page.locator("#messageBox").waitFor();
}

// Chromium's accessibility tree as a screen reader gets it: the nodes it does not ignore, each
// {role, name, description, focused, lang of the DOM node, and the ARIA states asked for}.
const AX_STATES = ["keyshortcuts", "hasPopup", "expanded", "modal"];
function axNode(n) {
  const node = {role: n.role?.value, name: n.name?.value ?? ""};
  if (n.description?.value) node.description = n.description.value;
  for (const p of n.properties || []) {
    if (p.name === "focused" && p.value.value) node.focused = true;
    if (AX_STATES.includes(p.name)) node[p.name] = p.value.value;
  }
  return node;
}
async function withCDP(page, use) {
  const cdp = await page.context().newCDPSession(page);
  try {
    return await use(cdp);
  } finally {
    await cdp.detach();
  }
}
async function accessibilityTree(page) {
  return withCDP(page, async (cdp) =>
    (await cdp.send("Accessibility.getFullAXTree")).nodes.filter((n) => !n.ignored).map(axNode));
}
// The accessibility nodes of the elements that the selector finds, in the page's order.
async function accessibilityNodes(page, selector) {
  return withCDP(page, async (cdp) => {
    const {root} = await cdp.send("DOM.getDocument", {depth: 0});
    const {nodeIds} = await cdp.send("DOM.querySelectorAll", {nodeId: root.nodeId, selector});
    const out = [];
    for (const nodeId of nodeIds)
      out.push(axNode((await cdp.send("Accessibility.getPartialAXTree", {nodeId, fetchRelatives: false})).nodes[0]));
    return out;
  });
}

// The board's grid as Chromium gives it: {name, rows: each row's cells' names}, or null.
async function accessibilityGrid(page) {
  return withCDP(page, async (cdp) => {
    const nodes = (await cdp.send("Accessibility.getFullAXTree")).nodes;
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const below = (n, role) => (n.childIds || []).flatMap((id) => {
      const c = byId.get(id);
      if (!c) return [];
      return !c.ignored && c.role?.value === role ? [c] : below(c, role);
    });
    const grid = nodes.find((n) => !n.ignored && n.role?.value === "grid");
    if (!grid) return null;
    return {name: grid.name?.value ?? "", rows: below(grid, "row").map((r) => below(r, "gridcell").map((c) => c.name?.value ?? ""))};
  });
}

// The node that has the focus, the document aside.
async function focusedNode(page) {
  return (await accessibilityTree(page)).find((n) => n.focused && n.role !== "RootWebArea") || null;
}

// axe-core's rules run in the page, all of them, and those that rules turns on or off ({"id":
// {enabled: true}}): each violation as "rule: the elements". The page's own policy forbids the
// script that the driver adds, so the context must be made with bypassCSP.
async function axeViolations(page, rules = {}) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({path: require.resolve("axe-core")});
  return page.evaluate(async (rules) => (await window.axe.run(document, {rules})).violations.map((v) =>
    `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`), rules);
}

// The pixels of the page's screenshot of a rectangle, decoded in the page: at(x, y) -> [r, g, b], at
// a device scale factor of 1. The context must be made with bypassCSP: the page's policy refuses
// the data: image.
async function screenPixels(page, clip) {
  const png = (await page.screenshot({clip})).toString("base64");
  const data = await page.evaluate(async (b64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const ctx = c.getContext("2d");
    ctx.drawImage(image, 0, 0);
    return [...ctx.getImageData(0, 0, c.width, c.height).data];
  }, png);
  return {at: (x, y) => data.slice((y * clip.width + x) * 4, (y * clip.width + x) * 4 + 3)};
}

// What lies outside the window or over another part, among the boxes of the given elements; slack
// is how far one may lie over another (a submenu lies 2 px over its parent, as on the desktop);
// inWindow false for parts that a box scrolls, which may lie outside the window until scrolled to.
// Then the boxes' lists, labels and buttons that are too narrow for their texts.
function misfits(page, selectors, slack = 0.5, inWindow = true) {
  return page.evaluate(([list, slack, inWindow]) => {
    const bad = [];
    const boxes = [];
    for (const s of list) {
      for (const node of document.querySelectorAll(s)) {
        const r = node.getBoundingClientRect();
        const name = `${s}#${boxes.length}`;
        if (inWindow && (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5))
          bad.push(`${name} outside the window: ${Math.round(r.left)},${Math.round(r.top)}-${Math.round(r.right)},${Math.round(r.bottom)}`);
        for (const [other, o] of boxes) {
          const x = Math.min(r.right, o.right) - Math.max(r.left, o.left);
          const y = Math.min(r.bottom, o.bottom) - Math.max(r.top, o.top);
          if (x > slack && y > slack) bad.push(`${name} over ${other} by ${Math.round(x)} x ${Math.round(y)}`);
        }
        boxes.push([name, r]);
      }
    }
    // A list whose longest entry is wider than the list, a label wider than its place.
    const ctx = document.createElement("canvas").getContext("2d");
    for (const select of document.querySelectorAll(".z-box select")) {
      ctx.font = getComputedStyle(select).font;
      const widest = Math.max(...[...select.options].map((o) => ctx.measureText(o.text).width));
      const padding = (n) => {
        const cs = getComputedStyle(n);
        return parseFloat(cs.paddingLeft) + parseFloat(cs.paddingRight);
      };
      const room = select.clientWidth - padding(select) - padding(select.options[0]);
      if (select.size > 1 && widest > room) bad.push(`${select.name}: an entry ${Math.round(widest)} px in ${room} px`);
    }
    for (const label of document.querySelectorAll(".z-box label")) {
      if (label.scrollWidth > label.clientWidth + 1 || label.getClientRects().length > 1) bad.push(`label ${label.textContent.trim()} cut or wrapped`);
    }
    for (const button of document.querySelectorAll(".z-box button:not(.z-color)")) {
      if (button.scrollWidth > button.clientWidth + 1) bad.push(`button ${button.textContent.trim()} cut`);
    }
    return bad;
  }, [selectors, slack, inWindow]);
}

module.exports = {ITEMS, SITE, startServer, launch, RECORDER, suite, openGame, waitForBoard, canvasPixels, boardMismatches,
  clickCell, runMenu, storedIni, same, sameImage, playBack, solveDealt, accessibilityTree, accessibilityNodes,
  accessibilityGrid, focusedNode, axeViolations, screenPixels, misfits};
