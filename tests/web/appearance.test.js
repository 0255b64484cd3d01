// The page's menu, dialogs and question under the browser's and the platform's display settings, in
// a real headless Chromium: a larger default text size and zoom, forced colours (a high-contrast
// theme) and a preference for more contrast. The board keeps its look under all of them.
"use strict";
const {test} = require("node:test");
const assert = require("node:assert/strict");
const L = require("./lib");

const GREY = [192, 192, 192], WHITE = [255, 255, 255], NAVY = [0, 0, 128];
const DEFAULT_LOOK = {face: GREY, light: WHITE, gapColor: GREY};

// bypassCSP: the page's policy would refuse axe-core's script and the screenshots' data: images.
const S = L.suite({bypassCSP: true});
const {fresh} = S;

// The game in a browser whose default text size is size px (Chromium's own is 16), set as its
// settings would set it: through the DevTools protocol, before the page loads.
async function openAtTextSize(context, size) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Page.setFontSizes", {fontSizes: {standard: size, fixed: Math.round((size * 13) / 16)}});
  await page.goto(S.server.origin + "/");
  await L.waitForBoard(page);
  return page;
}

// The board at its 200 x 200 pixels, drawn by its rules, and on the screen as on its canvas (read
// at a device scale factor of 1).
async function assertBoardKept(page, what) {
  const box = await page.locator("#board canvas").boundingBox();
  assert.deepEqual([box.width, box.height], [200, 200], `${what}: the board's size`);
  const board = await L.canvasPixels(page);
  assert.deepEqual(L.boardMismatches(board, DEFAULT_LOOK), [], `${what}: the board's pixels`);
  if (board.ratio !== 1) return;
  const shot = await L.screenPixels(page, {x: box.x, y: box.y, width: 200, height: 200});
  const off = [];
  for (let y = 0; y < 200 && off.length < 5; ++y)
    for (let x = 0; x < 200 && off.length < 5; ++x)
      if (!L.same(shot.at(x, y), board.at(x, y))) off.push(`${x},${y}: ${shot.at(x, y)} not ${board.at(x, y)}`);
  assert.deepEqual(off, [], `${what}: the board on the screen`);
}

// What is wrong with the open box when the page's text is want px: the box outside the window, a
// text of another size, a control or text that cannot be scrolled whole into sight inside the box.
function boxFaults(page, selector, want) {
  return page.evaluate(([selector, want]) => {
    const bad = [];
    const box = document.querySelector(selector);
    const r = box.getBoundingClientRect();
    const round = (q) => [q.left, q.top, q.right, q.bottom].map(Math.round).join(",");
    if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
      bad.push(`the box outside the window: ${round(r)} in ${innerWidth} x ${innerHeight}`);
    const named = (n) => `${n.tagName.toLowerCase()} ${n.name || n.textContent.trim().slice(0, 20)}`;
    for (const n of box.querySelectorAll(".z-title, label, legend, .z-text, select, input[type=text], button:not(.z-color)")) {
      const size = parseFloat(getComputedStyle(n).fontSize);
      if (Math.abs(size - want) > 0.05) bad.push(`${named(n)}: text of ${size} px`);
    }
    for (const n of box.querySelectorAll("label, legend, .z-text, .z-sample, select, input, button")) {
      n.scrollIntoView({block: "nearest", inline: "nearest"});
      const q = n.getBoundingClientRect();
      const scroller = n.closest(".z-grid, .z-body");
      let room = box.getBoundingClientRect();
      if (scroller) {
        const s = scroller.getBoundingClientRect();
        const left = s.left + scroller.clientLeft, top = s.top + scroller.clientTop;
        room = {left, top, right: left + scroller.clientWidth, bottom: top + scroller.clientHeight};
      }
      const inside = (a, b) => a.left >= b.left - 0.5 && a.top >= b.top - 0.5 && a.right <= b.right + 0.5 && a.bottom <= b.bottom + 0.5;
      if (!inside(q, room) || !inside(q, {left: 0, top: 0, right: innerWidth, bottom: innerHeight}))
        bad.push(`${named(n)} not whole in sight, scrolled to: ${round(q)} in ${round(room)}`);
    }
    box.querySelectorAll(".z-grid, .z-body").forEach((s) => s.scrollTo(0, 0));
    return bad;
  }, [selector, want]);
}

// What is wrong with the open menus: a menu outside the window, an item of the last one or the item
// that opened it covered by anything at its middle, a caption of another size than want px.
function menuFaults(page, want) {
  return page.evaluate((want) => {
    const bad = [];
    const menus = [...document.querySelectorAll("#menuLayer .z-menu")];
    for (const m of menus) {
      const r = m.getBoundingClientRect();
      if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
        bad.push(`a menu outside the window: ${[r.left, r.top, r.right, r.bottom].map(Math.round)}`);
    }
    const last = menus[menus.length - 1];
    const opener = document.getElementById(last.getAttribute("aria-labelledby"));
    for (const item of [...last.querySelectorAll(".z-item"), ...(opener ? [opener] : [])]) {
      const r = item.getBoundingClientRect();
      const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      if (!hit || hit.closest(".z-item") !== item) bad.push(`${item.textContent} covered`);
    }
    for (const c of document.querySelectorAll("#menuLayer .z-caption")) {
      const size = parseFloat(getComputedStyle(c).fontSize);
      if (Math.abs(size - want) > 0.05) bad.push(`${c.textContent}: text of ${size} px`);
    }
    return bad;
  }, want);
}

test("at a larger default text size or zoomed in, the menus, the dialogs and the question grow with the text and fit the window, nothing cut or over anything else; the board keeps its size", async () => {
  // [default text size, window, device scale factor]: a desktop at 150 % and 200 % text, a phone
  // at 150 % and 200 %, and 1280 x 720 zoomed to 200 %, where the font dialog must scroll inside.
  for (const [size, width, height, scale] of [[24, 1280, 800, 1], [32, 1280, 800, 1], [24, 360, 640, 1],
    [32, 360, 640, 1], [16, 640, 360, 2]]) {
    const context = await fresh({viewport: {width, height}, deviceScaleFactor: scale});
    const page = await openAtTextSize(context, size);
    const at = `at ${size} px in ${width} x ${height} at ${scale}x`;
    const text = (size * 13) / 16;
    await assertBoardKept(page, at);

    for (const col of [1, 4]) {
      await L.clickCell(page, col, 1, "right");
      await page.locator("#menuLayer .z-menu").waitFor();
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowRight");
      await page.locator(`#menuLayer [data-name="${L.ITEMS.DEFAULT}"]`).waitFor();
      assert.deepEqual(await menuFaults(page, text), [], `the menus over column ${col} ${at}`);
      // Where the window holds both side by side, neither covers the other.
      if (width >= 1280) assert.deepEqual(await L.misfits(page, ["#menuLayer .z-menu"], 3), [], `the menus over column ${col} ${at}`);
      await page.keyboard.press("Escape");
      await page.keyboard.press("Escape");
    }
    for (const [item, dialog, parts] of [[L.ITEMS.FONT, "#fontDialog", ".z-font > *"], [L.ITEMS.BK_COLOR, "#colorDialog", ".z-grid > *"]]) {
      await L.runMenu(page, L.ITEMS.SETTINGS, item);
      assert.deepEqual(await boxFaults(page, dialog, text), [], `${dialog} ${at}`);
      const controls = ["select", "input[type=text]", "button", "label", ".z-sample", ".z-current"].map((c) => `${dialog} > .z-grid ${c}`);
      // Its title, its scrolled middle and its buttons within the window, one below the other; the
      // parts of the middle may lie beyond it until scrolled to.
      assert.deepEqual(await L.misfits(page, [".z-title", ".z-grid", ".z-buttons"].map((p) => `${dialog} > ${p}`)), [], `${dialog} ${at}`);
      assert.deepEqual(await L.misfits(page, [`${dialog} ${parts}`], 0.5, false), [], `${dialog}'s parts ${at}`);
      assert.deepEqual(await L.misfits(page, controls, 0.5, false), [], `${dialog}'s controls ${at}`);
      assert.deepEqual(await L.axeViolations(page), [], `${dialog} ${at}`);
      await page.click(`${dialog} [name="cancel"]`);
    }
    await L.solveDealt(page);
    assert.deepEqual(await boxFaults(page, "#messageBox", text), [], `the question ${at}`);
    assert.deepEqual(await L.misfits(page, ["#messageBox .z-title", "#messageBox .z-body", "#messageBox button"]), [], `the question ${at}`);
    assert.deepEqual(await L.axeViolations(page), [], `the question ${at}`);
    await page.click('#messageBox [name="no"]');
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

// ---- colours ----
// A computed colour's [r, g, b].
const rgbOf = (css) => css.match(/[\d.]+/g).slice(0, 3).map(Number);
// WCAG's contrast ratio of two colours [r, g, b].
function contrast(p, q) {
  const lum = (c) => {
    const [r, g, b] = c.map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [a, b] = [lum(p), lum(q)].sort((x, y) => y - x);
  return (a + 0.05) / (b + 0.05);
}

// The theme's colours as the page resolves them under forced colours: {Canvas: [r, g, b], ...}.
function systemColors(page) {
  return page.evaluate(() => {
    const probe = document.createElement("div");
    probe.style.forcedColorAdjust = "none";
    document.body.appendChild(probe);
    const out = {};
    for (const name of ["Canvas", "CanvasText", "Highlight", "HighlightText"]) {
      probe.style.color = name;
      out[name] = getComputedStyle(probe).color.match(/[\d.]+/g).slice(0, 3).map(Number);
    }
    probe.remove();
    return out;
  });
}

// Tabs once round the open box and reads the pixels around each control as the focus comes to it,
// in a band up to 6 px out from its edges: the faults of each kind of control whose ring does not
// show, being fewer pixels that change, by a contrast of at least 3 with what they were, than go
// once round it. A swatch is one kind, the chosen one another.
async function ringFaults(page, selector) {
  const M = 6;
  const controls = await page.locator(`${selector} button, ${selector} input, ${selector} select`).evaluateAll((nodes) =>
    nodes.filter((n) => !n.disabled).map((n) => ({name: n.name, kind: `${n.tagName} ${n.type} ${n.className}`})));
  const bad = [];
  const seen = new Set();
  // The box's Tab goes round in the page's order, from the control that has the focus.
  const first = await page.evaluate(() => document.activeElement.name);
  const at = controls.findIndex((c) => c.name === first);
  for (let k = 1; k <= controls.length; ++k) {
    const c = controls[(at + k) % controls.length];
    const check = !seen.has(c.kind) || !c.kind.includes("z-color");
    seen.add(c.kind);
    let before = null, clip = null, r = null;
    if (check) {
      r = await page.locator(`${selector} [name="${c.name}"]`).boundingBox();
      clip = {x: Math.round(r.x) - M, y: Math.round(r.y) - M, width: Math.round(r.width) + 2 * M, height: Math.round(r.height) + 2 * M};
      before = await L.screenPixels(page, clip);
    }
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.name), c.name, "Tab goes round in the page's order");
    if (!check) continue;
    const after = await L.screenPixels(page, clip);
    let changed = 0;
    for (let y = 0; y < clip.height; ++y) {
      for (let x = 0; x < clip.width; ++x) {
        const px = clip.x + x, py = clip.y + y;
        const inside = px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
        if (!inside && contrast(before.at(x, y), after.at(x, y)) >= 3) ++changed;
      }
    }
    const round = 2 * (Math.round(r.width) + Math.round(r.height));
    if (changed < round) bad.push(`${c.name} (${c.kind}): ${changed} pixels of ring, fewer than ${round}`);
  }
  return bad;
}

// The open menu's highlighted item against the menu, on the screen: [contrast of the item's
// background with the menu's, contrast of its text with its background].
async function highlightContrast(page) {
  const {item, menu, caption} = await page.evaluate(() => {
    const row = document.querySelector("#menuLayer .z-item.z-active");
    const r = row.getBoundingClientRect(), m = row.parentNode.getBoundingClientRect();
    return {item: [Math.round(r.right) - 3, Math.round((r.top + r.bottom) / 2)], menu: [Math.round(m.right) - 4, Math.round(m.top) + 2],
      caption: getComputedStyle(row.querySelector(".z-caption")).color};
  });
  const one = async ([x, y]) => (await L.screenPixels(page, {x, y, width: 1, height: 1})).at(0, 0);
  const back = await one(item);
  return [contrast(back, await one(menu)), contrast(rgbOf(caption), back)];
}

// Opens the menu by Shift+F10 and highlights its first item.
async function highlightFirst(page) {
  await page.keyboard.press("Shift+F10");
  await page.locator("#menuLayer .z-menu").waitFor();
  await page.keyboard.press("ArrowDown");
}

test("under forced colours the menu and the dialogs take the theme's colours, the swatches and the sample keep theirs in a frame, every control shows its focus ring, and the board keeps its look", async () => {
  for (const scheme of ["light", "dark"]) {
    const context = await fresh({forcedColors: "active", colorScheme: scheme, viewport: {width: 800, height: 600}, deviceScaleFactor: 1});
    const page = await L.openGame(context, S.server.origin);
    const sys = await systemColors(page);
    const what = `the ${scheme} theme`;
    assert.notDeepEqual(sys.Canvas, sys.CanvasText, what);
    await assertBoardKept(page, what);

    await highlightFirst(page);
    const [rowOnMenu, textOnRow] = await highlightContrast(page);
    assert.ok(rowOnMenu >= 3, `${what}: the highlighted item against the menu, ${rowOnMenu.toFixed(2)}`);
    assert.ok(textOnRow >= 4.5, `${what}: the highlighted item's text, ${textOnRow.toFixed(2)}`);
    assert.deepEqual(await L.axeViolations(page), [], `${what}: the menu`);
    await page.keyboard.press("Escape");

    // The font dialog in the theme's colours, its sample in navy on white and its swatch navy.
    await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.FONT);
    await page.locator('#fontDialog [name="color"]').selectOption({label: "Тёмно-синий"});
    const look = await page.evaluate(() => {
      const style = (s, p) => getComputedStyle(document.querySelector(s))[p];
      return {box: [style("#fontDialog", "backgroundColor"), style("#fontDialog", "color")],
        title: [style("#fontDialog .z-title", "backgroundColor"), style("#fontDialog .z-title", "color")],
        label: style("#fontDialog label", "color"), legend: style("#fontDialog legend", "color"),
        border: style("#fontDialog", "borderTopColor"),
        sample: [style("#z-sample", "backgroundColor"), style("#z-sample", "color"), style("#z-sample", "borderTopColor")],
        swatch: [style("#fontDialog .z-swatch", "backgroundColor"), style("#fontDialog .z-swatch", "borderTopColor")]};
    });
    const rgb = (css) => rgbOf(css);
    assert.deepEqual(look.box.map(rgbOf), [sys.Canvas, sys.CanvasText], `${what}: the font dialog`);
    assert.deepEqual(look.title.map(rgbOf), [sys.Canvas, sys.CanvasText], `${what}: its title`);
    assert.deepEqual([look.label, look.legend, look.border].map(rgbOf), [sys.CanvasText, sys.CanvasText, sys.CanvasText], `${what}: its labels and frame`);
    assert.deepEqual(look.sample.map(rgbOf), [WHITE, NAVY, sys.CanvasText], `${what}: the sample keeps its colours, framed`);
    assert.deepEqual(look.swatch.map(rgbOf), [NAVY, sys.CanvasText], `${what}: the font colour's swatch`);
    assert.deepEqual(await ringFaults(page, "#fontDialog"), [], `${what}: the font dialog's focus rings`);
    assert.deepEqual(await L.axeViolations(page), [], `${what}: the font dialog`);
    await page.click('#fontDialog [name="cancel"]');

    // The colour dialog: on the screen, each swatch its colour inside a frame of the theme's text colour.
    await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
    const frame = await page.locator("#colorDialog").boundingBox();
    const shot = await L.screenPixels(page, {x: Math.round(frame.x), y: Math.round(frame.y), width: Math.round(frame.width), height: Math.round(frame.height)});
    const onScreen = async (selector) => {
      const r = await page.locator(selector).boundingBox();
      const x = Math.round(r.x - frame.x), y = Math.round(r.y - frame.y);
      return {middle: shot.at(x + Math.floor(r.width / 2), y + Math.floor(r.height / 2)), edge: shot.at(x, y + Math.floor(r.height / 2))};
    };
    const off = [];
    // Each as the page paints it, against the colour it gives it.
    const given = await page.locator("#colorDialog .z-color").evaluateAll((nodes) => nodes.map((n) => [n.name, n.style.backgroundColor]));
    assert.equal(given.length, 64);
    for (const [name, css] of given) {
      const {middle, edge} = await onScreen(`#colorDialog [name="${name}"]`);
      if (!L.same(middle, rgbOf(css)) || !L.same(edge, sys.CanvasText)) off.push(`${name}: ${middle} framed in ${edge}, not ${css} in ${sys.CanvasText}`);
    }
    const current = await onScreen("#z-current");
    if (!L.same(current.middle, GREY) || !L.same(current.edge, sys.CanvasText)) off.push(`the current colour: ${current.middle} in ${current.edge}`);
    assert.deepEqual(off, [], `${what}: the swatches on the screen`);
    assert.deepEqual(rgbOf(await page.locator("#colorDialog").evaluate((n) => getComputedStyle(n).backgroundColor)), sys.Canvas);
    assert.deepEqual(await ringFaults(page, "#colorDialog"), [], `${what}: the colour dialog's focus rings`);
    assert.deepEqual(await L.axeViolations(page), [], `${what}: the colour dialog`);
    await page.click('#colorDialog [name="cancel"]');
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test("a player who asks for more contrast gets borders, separators and the menu's highlight that stand out, and strong focus rings, in light and dark pages", async () => {
  for (const scheme of ["light", "dark"]) {
    const context = await fresh({contrast: "more", colorScheme: scheme, viewport: {width: 800, height: 600}, deviceScaleFactor: 1});
    const page = await L.openGame(context, S.server.origin);
    const what = `${scheme} pages`;
    await assertBoardKept(page, what);
    // Each border against what lies beside it: at least 3, as WCAG asks of what tells a control.
    const edges = (pairs) => page.evaluate((pairs) => pairs.map(([s, property, against]) => {
      const css = (n, p) => getComputedStyle(document.querySelector(n))[p].match(/[\d.]+/g).slice(0, 3).map(Number);
      return [s, css(s, property), css(against, "backgroundColor")];
    }), pairs);
    const weak = (found) => found.filter(([, a, b]) => contrast(a, b) < 3).map(([s, a, b]) => `${s}: ${a} on ${b}, ${contrast(a, b).toFixed(2)}`);

    await highlightFirst(page);
    const [rowOnMenu, textOnRow] = await highlightContrast(page);
    assert.ok(rowOnMenu >= 3, `${what}: the highlighted item against the menu, ${rowOnMenu.toFixed(2)}`);
    assert.ok(textOnRow >= 7, `${what}: the highlighted item's text, ${textOnRow.toFixed(2)}`);
    assert.deepEqual(weak(await edges([["#menuLayer .z-menu", "borderTopColor", "body"],
      ["#menuLayer .z-line", "borderTopColor", "#menuLayer .z-menu"]])), [], `${what}: the menu`);
    await page.keyboard.press("Escape");

    for (const [item, dialog, inner] of [[L.ITEMS.FONT, "#fontDialog", ".z-group"], [L.ITEMS.BK_COLOR, "#colorDialog", ".z-color"]]) {
      await L.runMenu(page, L.ITEMS.SETTINGS, item);
      assert.deepEqual(weak(await edges([[dialog, "borderTopColor", "body"], [`${dialog} ${inner}`, "borderTopColor", dialog],
        [`${dialog} .z-title`, "borderBottomColor", dialog]])), [], `${what}: ${dialog}`);
      assert.deepEqual(await ringFaults(page, dialog), [], `${what}: ${dialog}'s focus rings`);
      // The focused control's ring at least 3 px: its outline as the page computes it.
      assert.ok(parseFloat(await page.evaluate(() => getComputedStyle(document.activeElement).outlineWidth)) >= 3, `${what}: ${dialog}'s ring`);
      // axe's enhanced contrast (7:1 for text) as well as its usual rules.
      assert.deepEqual(await L.axeViolations(page, {"color-contrast-enhanced": {enabled: true}}), [], `${what}: ${dialog}`);
      await page.click(`${dialog} [name="cancel"]`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});
