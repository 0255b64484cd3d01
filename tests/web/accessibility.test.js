// The page as a screen reader gets it, in a real headless Chromium: Chromium's accessibility tree
// (through the DevTools protocol) for the board, the menu, the dialogs and the boxes, each text's
// language, the board's focus ring, and axe-core's rules run in the page.
"use strict";
const {test} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const L = require("./lib");

// bypassCSP: the page's policy would refuse the script tag that brings axe-core in.
const S = L.suite({bypassCSP: true});
const {fresh} = S;

const byRole = (tree, role) => tree.filter((n) => n.role === role);
const langOf = (page, selector) => page.locator(selector).first().evaluate((n) => n.closest("[lang]").lang);

test("the board is named and has the focus; the page breaks no rule of axe's, while the game runs and once it is closed", async () => {
  for (const [locale, lang, closed] of [["ru-RU", "ru", "Игра закрыта."], ["en-US", "en", "The game is closed."]]) {
    const context = await fresh({locale});
    const page = await L.openGame(context, S.server.origin);
    const tree = await L.accessibilityTree(page);
    assert.deepEqual(byRole(tree, "Canvas"), [{role: "Canvas", name: "Поле игры", focused: true}], locale);
    assert.deepEqual(byRole(tree, "heading").map((n) => n.name), ["Зорми"]);
    assert.equal(await langOf(page, "#board canvas"), "ru", "the board's name is the program's");
    assert.deepEqual(await L.axeViolations(page), [], `${locale}: the page`);
    await page.keyboard.press("Escape");
    await page.locator("#closed").waitFor();
    assert.equal(await page.locator("#closed-text").textContent(), closed);
    assert.equal(await langOf(page, "#closed-text"), lang, "the page's own text");
    assert.deepEqual(await L.axeViolations(page), [], `${locale}: the closed page`);
    await context.close();
  }
});

test("dark pages and a phone's width: the page, the menu and its submenu and both dialogs break no rule of axe's either", async () => {
  for (const options of [{colorScheme: "dark"}, {viewport: {width: 320, height: 480}}]) {
    const context = await fresh({locale: "en-US", ...options});
    const page = await L.openGame(context, S.server.origin);
    const what = JSON.stringify(options);
    assert.deepEqual(await L.axeViolations(page), [], `${what}: the page`);
    await L.clickCell(page, 4, 1, "right");
    await page.locator(`#menuLayer [data-name="${L.ITEMS.SETTINGS}"]`).click();
    assert.deepEqual(await L.axeViolations(page), [], `${what}: the menus`);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    for (const item of [L.ITEMS.FONT, L.ITEMS.BK_COLOR]) {
      await L.runMenu(page, L.ITEMS.SETTINGS, item);
      assert.deepEqual(await L.axeViolations(page), [], `${what}: ${item}'s dialog`);
      await page.click('.z-box [name="cancel"]');
    }
    await context.close();
  }
});

test("the board's focus ring shows when the focus comes from the keyboard, beside the board and never on it", async () => {
  const RING = [11, 87, 208], PAGE = [255, 255, 255];
  const context = await fresh({deviceScaleFactor: 1});
  const page = await L.openGame(context, S.server.origin);
  const box = await page.locator("#board canvas").boundingBox();
  const M = 6;  // the margin shot around the board
  const clip = {x: box.x - M, y: box.y - M, width: 200 + 2 * M, height: 200 + 2 * M};
  // At a pixel's distance d outside each side's middle: the page's colour or the ring's.
  const beside = (shot, d) => [[M + 100, M - d], [M + 199 + d, M + 100], [M + 100, M + 199 + d], [M - d, M + 100]]
    .map(([x, y]) => shot.at(x, y));
  const look = async (what) => {
    const shot = await L.screenPixels(page, clip);
    const board = await L.canvasPixels(page);
    const off = [];
    for (let y = 0; y < 200 && off.length < 5; ++y)
      for (let x = 0; x < 200 && off.length < 5; ++x)
        if (!L.same(shot.at(M + x, M + y), board.at(x, y))) off.push(`${x},${y}: ${shot.at(M + x, M + y)} not ${board.at(x, y)}`);
    assert.deepEqual(off, [], `${what}: the board on the screen is its own pixels`);
    return {gap: beside(shot, 1), ring: beside(shot, 3)};
  };

  assert.deepEqual(await look("at the start"), {gap: Array(4).fill(PAGE), ring: Array(4).fill(PAGE)},
    "no ring at the start, before any key");
  await page.keyboard.press("Shift+F10");
  await page.keyboard.press("Escape");
  assert.deepEqual(await look("after the menu's Esc"), {gap: Array(4).fill(PAGE), ring: Array(4).fill(RING)},
    "the ring, 2 px off the board");
  await L.clickCell(page, 1, 1);  // tile 1, which cannot move
  assert.deepEqual(await look("after a click"), {gap: Array(4).fill(PAGE), ring: Array(4).fill(PAGE)},
    "no ring once the pointer has focused it");
  await page.keyboard.press("Tab");  // off the page's one control
  await page.keyboard.press("Shift+Tab");
  assert.deepEqual((await look("back by Shift+Tab")).ring, Array(4).fill(RING));
  await context.close();
});

test("the menu: menu and menu items named without their glyphs, the focus on the item the arrows choose, and back on the board after Esc", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const menus = async () => byRole(await L.accessibilityTree(page), "menu").map((m) => m.name);
  const items = async () => (await L.accessibilityTree(page)).filter((n) => n.role === "menuitem" || n.role === "separator")
    .map(({focused, ...n}) => n);
  const focused = async () => {
    const n = await L.focusedNode(page);
    return n && `${n.role} ${n.name}`;
  };

  await page.keyboard.press("Shift+F10");
  assert.equal(await focused(), "menu ", "the menu takes the focus, no item chosen yet");
  assert.deepEqual(await items(), [
    {role: "menuitem", name: "Новая игра", keyshortcuts: "F5"},
    {role: "menuitem", name: "Настройка", hasPopup: "menu", expanded: false},
    {role: "separator", name: ""},
    {role: "menuitem", name: "Выход", keyshortcuts: "Escape"},
  ]);
  assert.equal(await langOf(page, `#menuLayer [data-name="${L.ITEMS.SETTINGS}"]`), "ru");
  for (const [key, want] of [["ArrowDown", "menuitem Новая игра"], ["ArrowDown", "menuitem Настройка"],
    ["ArrowDown", "menuitem Выход"], ["ArrowDown", "menuitem Новая игра"], ["End", "menuitem Выход"],
    ["ArrowUp", "menuitem Настройка"], ["ArrowRight", "menuitem Шрифт..."], ["ArrowDown", "menuitem Цвет фона..."],
    ["End", "menuitem По умолчанию"]]) {
    await page.keyboard.press(key);
    assert.equal(await focused(), want, `after ${key}`);
  }
  assert.deepEqual(await menus(), ["", "Настройка"], "the submenu is named by its item");
  assert.equal((await items()).find((n) => n.name === "Настройка").expanded, true);
  assert.deepEqual(await L.axeViolations(page), [], "the open menu and submenu");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await focused(), "menuitem Настройка", "the submenu closed, back on its item");
  assert.deepEqual(await menus(), [""]);
  assert.equal((await items()).find((n) => n.name === "Настройка").expanded, false);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Escape");
  assert.equal(await focused(), "menuitem Настройка", "Esc in the submenu");
  await page.keyboard.press("Escape");
  assert.deepEqual(await menus(), []);
  assert.equal(await focused(), "Canvas Поле игры", "Esc: the focus is back on the board");

  // The pointer chooses as the arrows do: the focus follows it, and the board has it back after a click.
  await L.clickCell(page, 2, 2, "right");
  await page.locator(`#menuLayer [data-name="${L.ITEMS.EXIT}"]`).hover();
  assert.equal(await focused(), "menuitem Выход");
  await page.locator(`#menuLayer [data-name="${L.ITEMS.SETTINGS}"]`).hover();
  assert.equal(await focused(), "menuitem Настройка", "the submenu opens on hover, the focus stays on its item");
  assert.deepEqual(await menus(), ["", "Настройка"]);
  await page.mouse.click(5, 5);
  assert.equal(await focused(), "Canvas Поле игры", "a click beside the menu");
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The basic colours as the program's dialog model lists them, 0xRRGGBB, and its named colours.
function modelColors() {
  const header = fs.readFileSync(path.join(__dirname, "../../platform/api/DialogModel.h"), "utf8");
  const rgb = (text) => [...text.matchAll(/RGBColor\((\d+), (\d+), (\d+)\)/g)].map(([, r, g, b]) => (r << 16) | (g << 8) | Number(b));
  const named = /kFontColors\{\{([^]*?)\}\};/.exec(header)[1];
  return {basic: rgb(/kBasicColors\{([^}]*)\}/.exec(header)[1]),
    named: new Map([...named.matchAll(/\{"(\w+)", RGBColor\((\d+), (\d+), (\d+)\)\}/g)]
      .map(([, name, r, g, b]) => [(r << 16) | (g << 8) | Number(b), name]))};
}

test("the font and colour dialogs: named by their titles, in the page's language; the colour swatches named by their colour", async () => {
  const {basic, named} = modelColors();
  assert.equal(named.size, 16);
  // The font dialog's names for the 16 colours (its colour list), and the words for the others.
  const cases = [
    {locale: "ru-RU", lang: "ru", font: "Шрифт", color: "Цвет",
      rgb: (v) => `красный ${v >> 16}, зелёный ${v >> 8 & 255}, синий ${v & 255}`,
      empty: (i) => `Дополнительный цвет ${i}, пусто`, slot: (i, name) => `Дополнительный цвет ${i}: ${name}`},
    {locale: "en-US", lang: "en", font: "Font", color: "Color",
      rgb: (v) => `red ${v >> 16}, green ${v >> 8 & 255}, blue ${v & 255}`,
      empty: (i) => `Custom color ${i}, empty`, slot: (i, name) => `Custom color ${i}: ${name}`},
  ];
  for (const c of cases) {
    const context = await fresh({locale: c.locale});
    const page = await L.openGame(context, S.server.origin);
    const dialogs = async () => byRole(await L.accessibilityTree(page), "dialog");

    await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.FONT);
    assert.deepEqual(await dialogs(), [{role: "dialog", name: c.font, modal: true}], c.locale);
    assert.equal(await langOf(page, "#fontDialog .z-title"), c.lang);
    const fontNames = await page.locator('#fontDialog [name="color"] option').allTextContents();
    const named16 = new Map([...named.values()].map((english, i) => [english, fontNames[i]]));
    assert.deepEqual((await L.accessibilityNodes(page, "#fontDialog select, #fontDialog input")).map((n) => n.name),
      c.lang === "ru"
        ? ["Шрифт:", "Начертание:", "Размер:", "Размер:", "Зачёркнутый", "Подчёркнутый", "Цвет:", "Набор символов:"]
        : ["Font:", "Font style:", "Size:", "Size:", "Strikeout", "Underline", "Color:", "Script:"],
      "every field named, the list of sizes too");
    assert.deepEqual(await L.axeViolations(page), [], `${c.locale}: the font dialog`);
    await page.click('#fontDialog [name="cancel"]');
    assert.equal((await L.focusedNode(page))?.name, "Поле игры", "back on the board");

    await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
    assert.deepEqual(await dialogs(), [{role: "dialog", name: c.color, modal: true}]);
    assert.equal(await langOf(page, '#colorDialog [name="basic0"]'), c.lang);
    const swatchNames = async () => (await L.accessibilityNodes(page, "#z-basic button, #z-custom button")).map((n) => n.name);
    const expected = basic.map((v) => (named.has(v) ? named16.get(named.get(v)) : c.rgb(v)));
    let names = await swatchNames();
    assert.deepEqual(names, [...expected, ...Array.from({length: 16}, (_, i) => c.empty(i + 1))]);
    assert.equal(new Set(names).size, 64, "no two alike");
    assert.equal(expected.filter((n) => !/\d/.test(n)).length, 16, "16 named by a word");
    assert.equal(names[8], c.lang === "ru" ? "Красный" : "Red");
    assert.deepEqual((await L.accessibilityNodes(page, "#z-basic, #z-custom")).map((g) => `${g.role} ${g.name}`),
      c.lang === "ru" ? ["group Основные цвета:", "group Дополнительные цвета:"] : ["group Basic colors:", "group Custom colors:"]);
    // A custom colour made: the slot is named by it, the next one stays empty.
    await page.locator('#colorDialog [name="red"]').fill("10");
    await page.locator('#colorDialog [name="green"]').fill("20");
    await page.locator('#colorDialog [name="blue"]').fill("30");
    await page.click('#colorDialog [name="add"]');
    await page.click('#colorDialog [name="basic8"]');
    await page.click('#colorDialog [name="add"]');
    names = await swatchNames();
    assert.deepEqual(names.slice(48, 51), [c.slot(1, c.rgb(0x0a141e)), c.slot(2, names[8]), c.empty(3)]);
    assert.deepEqual(await L.axeViolations(page), [], `${c.locale}: the colour dialog`);
    await page.click('#colorDialog [name="cancel"]');
    assert.equal((await L.focusedNode(page))?.name, "Поле игры", "back on the board");
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test("the question and the error box are alert dialogs named by their titles and described by their texts, each in its language", async () => {
  for (const [locale, buttons] of [["en-US", ["Yes", "No"]], ["ru-RU", ["Да", "Нет"]]]) {
    const context = await fresh({locale});
    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (window.__refuse) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return setItem.call(this, key, value);
      };
    });
    const page = await L.openGame(context, S.server.origin);
    const lang = locale.slice(0, 2);
    await L.solveDealt(page);
    const tree = await L.accessibilityTree(page);
    assert.deepEqual(byRole(tree, "alertdialog"),
      [{role: "alertdialog", name: "Игра окончена...", description: "Хотите сыграть ещё раз?", modal: true}], locale);
    assert.deepEqual(byRole(tree, "dialog"), []);
    assert.deepEqual(byRole(tree, "button").map((b) => b.name), buttons);
    assert.deepEqual(await L.focusedNode(page), {role: "button", name: buttons[0], focused: true});
    assert.deepEqual(await Promise.all([".z-title", ".z-text", "button"].map((s) => langOf(page, `#messageBox ${s}`))),
      ["ru", "ru", lang], "the program's title and question, the page's buttons");
    assert.deepEqual(await L.axeViolations(page), [], `${locale}: the question`);
    await page.click('#messageBox [name="no"]');
    assert.equal((await L.focusedNode(page))?.name, "Поле игры", "back on the board");

    // The error box's message is the one the platform beneath gives, in English.
    await page.evaluate(() => { window.__refuse = true; });
    await page.keyboard.press("Escape");
    await page.locator("#messageBox").waitFor();
    assert.deepEqual(byRole(await L.accessibilityTree(page), "alertdialog"),
      [{role: "alertdialog", name: "Зорми", description: "Unable to write to Zormi.ini.", modal: true}]);
    assert.deepEqual(await Promise.all([".z-title", ".z-text", "button"].map((s) => langOf(page, `#messageBox ${s}`))),
      ["ru", "en", lang]);
    assert.deepEqual(await L.axeViolations(page), [], `${locale}: the error box`);
    await page.click('#messageBox [name="ok"]');
    assert.equal((await L.focusedNode(page))?.name, "Поле игры", "back on the board");
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

// The board as the page last drew it, from the numbers it wrote since from: a full paint's 15 numbers,
// then each step's one number, written into the cell that was the gap.
async function drawnBoard(page, from) {
  const texts = await page.evaluate((n) => window.__texts.slice(n), from);
  const rows = Array.from({length: 4}, () => Array(4).fill("пусто"));
  const where = new Map();
  texts.forEach(([text, x, y], i) => {
    const col = Math.floor(x / 50), row = Math.floor(y / 50);
    if (i >= 15 && where.has(text)) rows[where.get(text)[1]][where.get(text)[0]] = "пусто";
    rows[row][col] = text;
    where.set(text, [col, row]);
  });
  return rows;
}

const liveText = (page) => page.locator('#board [role="status"]').textContent();
const gridOf = (text) => text.split("/").map((row) => row.split(" ").map((n) => (n === "_" ? "пусто" : n)));

test("the board's hidden grid reads as the board, and the live region tells each move, a deal once, and the move that ends the game", async () => {
  const context = await fresh({deviceScaleFactor: 1});
  const page = await L.openGame(context, S.server.origin);
  await page.locator('#board [role="grid"]').waitFor({state: "attached"});
  assert.deepEqual(await L.accessibilityGrid(page), {name: "Фишки", rows: gridOf("1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 _")});
  assert.equal(await liveText(page), "", "nothing said before a move");
  assert.deepEqual(byRole(await L.accessibilityTree(page), "status"), [{role: "status", name: ""}]);

  for (const [col, row, said, board] of [
    [3, 4, "15 вправо", "1 2 3 4/5 6 7 8/9 10 11 12/13 14 _ 15"],
    [3, 1, "3, 7, 11 вниз", "1 2 _ 4/5 6 3 8/9 10 7 12/13 14 11 15"],
    [1, 1, "1, 2 вправо", "_ 1 2 4/5 6 3 8/9 10 7 12/13 14 11 15"],
    [1, 1, null, "_ 1 2 4/5 6 3 8/9 10 7 12/13 14 11 15"],  // the gap itself: nothing moves
    [1, 3, "5, 9 вверх", "5 1 2 4/9 6 3 8/_ 10 7 12/13 14 11 15"],
    [4, 3, "10, 7, 12 влево", "5 1 2 4/9 6 3 8/10 7 12 _/13 14 11 15"],
  ]) {
    const before = await liveText(page);
    await L.clickCell(page, col, row);
    assert.deepEqual((await L.accessibilityGrid(page)).rows, gridOf(board), `after the click at ${col},${row}`);
    assert.equal(await liveText(page), said ?? before, `the words for the click at ${col},${row}`);
  }
  assert.deepEqual(await L.axeViolations(page), [], "the page with its grid, after moves");
  const box = await page.locator("#board canvas").boundingBox();
  const shot = await L.screenPixels(page, {x: box.x, y: box.y, width: 200, height: 200});
  const board = await L.canvasPixels(page);
  const off = [];
  for (let y = 0; y < 200 && off.length < 5; ++y)
    for (let x = 0; x < 200 && off.length < 5; ++x) if (!L.same(shot.at(x, y), board.at(x, y))) off.push(`${x},${y}`);
  assert.deepEqual(off, [], "the grid and the region draw nothing over the board");

  // A deal: the region says so once, the grid gets each changed cell once, not each step.
  for (const deal of [1, 2]) {
    const drawnBefore = await page.evaluate(() => window.__texts.length);
    await page.evaluate(() => {
      window.__mutations = 0;
      window.__observer = new MutationObserver((records) => { window.__mutations += records.length; });
      window.__observer.observe(document.getElementById("board"), {subtree: true, childList: true, characterData: true});
    });
    const spokenBefore = await liveText(page);
    await page.keyboard.press("F5");
    await page.waitForFunction((n) => window.__texts.length >= n + 15 + 1000, drawnBefore);
    assert.equal((await liveText(page)).trim(), "Новая игра", `deal ${deal}`);
    assert.notEqual(await liveText(page), spokenBefore, `deal ${deal}: the region changes, so it is said again`);
    assert.deepEqual((await L.accessibilityGrid(page)).rows, await drawnBoard(page, drawnBefore), `deal ${deal}: the grid is the dealt board`);
    const mutations = await page.evaluate(() => { window.__observer.disconnect(); return window.__mutations; });
    assert.ok(mutations <= 17, `deal ${deal}: ${mutations} changes to the page, at most one per cell and the region's`);
  }

  // Played back to the solved order: the last move is told, then the question comes up.
  const drawnBefore = await page.evaluate(() => window.__texts.length);
  await page.keyboard.press("F5");
  await page.waitForFunction((n) => window.__texts.length >= n + 15 + 1000, drawnBefore);
  await L.playBack(page, drawnBefore);
  await page.locator("#messageBox").waitFor();
  assert.deepEqual((await L.accessibilityGrid(page)).rows, gridOf("1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 _"));
  assert.match(await liveText(page), /^(15 влево|12 вверх)$/, "the last move, into the solved order");
  assert.equal(byRole(await L.accessibilityTree(page), "alertdialog").length, 1, "the question");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("changed cells that are no single move are told as a deal, whatever else they look like", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  await page.locator('#board [role="grid"]').waitFor({state: "attached"});
  // Each from the solved board, told to the page as the program tells it: "col\trow\tname" lines.
  for (const [what, cells, said] of [
    ["one move, for comparison", "3 4 пусто/4 4 15", "15 вправо"],
    ["that move and a cell beside it", "3 4 пусто/4 4 15/1 1 2/2 1 1", "Новая игра"],
    ["two tiles swapped, the gap kept", "1 1 2/2 1 1", "Новая игра"],
    ["the gap to a cell not in its line", "3 3 пусто/4 4 11", "Новая игра"],
    ["the gap along its row, the tiles not shifted", "2 4 пусто/3 4 13/4 4 14", "Новая игра"],
  ]) {
    const text = cells.split("/").map((c) => c.split(" ").join("\t") + "\n").join("");
    await page.reload();
    await L.waitForBoard(page);
    await page.locator('#board [role="grid"]').waitFor({state: "attached"});
    await page.evaluate((t) => Zormi.cellsChanged(1, t), text);
    assert.equal((await liveText(page)).trim(), said, what);
  }
  await context.close();
});
