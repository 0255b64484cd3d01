// The browser build in a real headless Chromium: the board's pixels, the mouse and the keys, the
// menu, the dialogs and boxes, the look kept in the page's storage, offline start, and the origin.
"use strict";
const {test} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const L = require("./lib");

const GREY = [192, 192, 192], WHITE = [255, 255, 255];
const DEFAULT_LOOK = {face: GREY, light: WHITE, gapColor: GREY};

const S = L.suite();
const {fresh} = S;

test("the first frame follows the pixel rules at ratio 1 and is as sharp at ratio 2", async () => {
  for (const ratio of [1, 2]) {
    const context = await fresh({deviceScaleFactor: ratio});
    const page = await L.openGame(context, S.server.origin);
    const px = await L.canvasPixels(page);
    assert.equal(px.width, 200 * ratio);
    assert.deepEqual(await page.evaluate(() => {
      const r = document.querySelector("#board canvas").getBoundingClientRect();
      return [r.width, r.height, Math.round(r.left + r.width / 2 - innerWidth / 2),
        Math.round(r.top + r.height / 2 - innerHeight / 2)];
    }), [200, 200, 0, 0], "200 x 200 CSS pixels in the middle of the page");
    assert.deepEqual(L.boardMismatches(px, DEFAULT_LOOK), [], `ratio ${ratio}`);
    assert.equal(await page.title(), "Зорми");
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test("a click slides the tile into the gap; a release off the tile cancels the move", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  await L.clickCell(page, 3, 4);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gap: [3, 4]}), []);
  // Pressed on tile 15, now at (4, 4), released over (1, 1): nothing moves.
  const box = await page.locator("#board canvas").boundingBox();
  await page.mouse.move(box.x + 175, box.y + 175);
  await page.mouse.down();
  await page.mouse.move(box.x + 25, box.y + 25);
  await page.mouse.up();
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gap: [3, 4]}), []);
  // Released beyond the board altogether: the capture still brings it to the game, which cancels.
  await page.mouse.move(box.x + 175, box.y + 175);
  await page.mouse.down();
  await page.mouse.move(box.x + 400, box.y + 175);
  await page.mouse.up();
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gap: [3, 4]}), []);
  await context.close();
});

test("F5 deals a new game and does not reload the page", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const solved = await L.canvasPixels(page);
  let navigations = 0;
  page.on("framenavigated", () => ++navigations);
  // Headless Chromium does not reload on a key sent through the driver whatever the page does: what
  // shows that a real one would not is that the page cancelled the key's default action, the reload.
  await page.evaluate(() => {
    window.__stay = 1;
    addEventListener("keydown", (e) => { if (e.key === "F5") window.__reloadCancelled = e.defaultPrevented; });
  });
  await page.keyboard.press("F5");
  await page.waitForFunction(() => window.__texts.length >= 15 + 15 + 1000);
  assert.equal(await page.evaluate(() => window.__reloadCancelled), true);
  assert.equal(await page.evaluate(() => window.__stay), 1);
  assert.equal(navigations, 0);
  assert.ok(!L.sameImage(await L.canvasPixels(page), solved), "dealt");
  await context.close();
});

test("the arrow keys slide tiles, the keypad's with Num Lock off and on, and the page does not scroll by them", async () => {
  // A window smaller than the board, which it scrolls to: the arrows would scroll it.
  const context = await fresh({viewport: {width: 180, height: 150}});
  const page = await L.openGame(context, S.server.origin);
  await page.evaluate(() => {
    window.__prevented = [];
    addEventListener("keydown", (e) => {
      if (!["Shift", "Alt"].includes(e.key)) window.__prevented.push(e.defaultPrevented);
    });
  });
  const scrolled = () => page.evaluate(() => [scrollX, scrollY]);
  const start = await scrolled();
  const expectGap = async (gap, what) =>
    assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gap}), [], what);
  // Playwright's keypad keys are Num Lock's off ones, their Shift the digits, as Windows makes them.
  const steps = [
    ["ArrowRight", [3, 4]], ["ArrowLeft", [4, 4]], ["ArrowDown", [4, 3]], ["ArrowUp", [4, 4]],
    ["ArrowUp", [4, 4]], ["ArrowLeft", [4, 4]],  // at the edge: nothing
    ["Numpad6", [3, 4]], ["Numpad4", [4, 4]], ["Numpad2", [4, 3]], ["Numpad8", [4, 4]],
    ["Shift+Numpad6", [3, 4]], ["Shift+Numpad4", [4, 4]], ["Shift+Numpad2", [4, 3]], ["Shift+Numpad8", [4, 4]],
  ];
  for (const [key, gap] of steps) {
    await page.keyboard.press(key);
    await expectGap(gap, key);
  }
  assert.deepEqual(await scrolled(), start, "the page scrolled");
  assert.deepEqual(await page.evaluate(() => window.__prevented), steps.map(() => true));
  // With Alt an arrow is the browser's (Alt+Left goes back a page): the page leaves it alone.
  await page.keyboard.press("Alt+ArrowRight");
  await expectGap([4, 4], "Alt+ArrowRight");
  assert.equal(await page.evaluate(() => window.__prevented.at(-1)), false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

async function openMenuState(page) {
  return page.evaluate(() => {
    const m = document.querySelector("#menuLayer .z-menu");
    if (!m) return null;
    const r = m.getBoundingClientRect();
    return {left: Math.round(r.left), top: Math.round(r.top),
      items: [...m.querySelectorAll(".z-item")].map((i) => i.textContent)};
  });
}

test("the menu opens by right click at the pointer, by long press, and by Shift+F10 at the board's corner", async () => {
  const items = ["Новая играF5", "Настройка▸", "ВыходEsc"];
  const context = await fresh({hasTouch: true});
  const page = await L.openGame(context, S.server.origin);
  const box = await page.locator("#board canvas").boundingBox();

  await page.mouse.click(box.x + 60, box.y + 70, {button: "right"});
  let menu = await openMenuState(page);
  assert.deepEqual(menu, {left: Math.round(box.x + 60), top: Math.round(box.y + 70), items});
  // An icon decodes apart from the menu's opening: awaited until each is done, loaded or broken.
  await page.waitForFunction(() => [...document.querySelectorAll("#menuLayer .z-icon")].every((i) => i.complete));
  const icons = await page.$$eval("#menuLayer .z-icon", (imgs) => imgs.map((i) => i.naturalWidth > 0));
  assert.deepEqual(icons, [true, true, true], "the three icons are drawn");
  assert.equal(await page.locator(`#menuLayer [data-name="${L.ITEMS.SETTINGS}"] u`).textContent(), "Н", "the access key");
  await page.keyboard.press("Escape");
  assert.equal(await openMenuState(page), null, "Esc closes the menu");
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), [], "and the game kept its Esc");

  // A finger held still for half a second.
  const cdp = await context.newCDPSession(page);
  const at = {x: box.x + 120, y: box.y + 30};
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [at]});
  await page.waitForTimeout(700);
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  menu = await openMenuState(page);
  assert.deepEqual(menu, {left: Math.round(at.x), top: Math.round(at.y), items});
  await page.mouse.click(5, 5);
  assert.equal(await openMenuState(page), null, "a click beside the menu closes it");
  // A short touch is a click: tile 15 slides.
  await page.touchscreen.tap(box.x + 125, box.y + 175);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gap: [3, 4]}), []);

  await page.keyboard.press("Shift+F10");
  menu = await openMenuState(page);
  assert.deepEqual(menu, {left: Math.round(box.x), top: Math.round(box.y), items});
  await page.keyboard.press("Escape");
  await page.keyboard.press("ContextMenu");
  assert.deepEqual((await openMenuState(page))?.items, items, "the menu key");
  await page.keyboard.press("Escape");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the menu's keyboard: arrows into the submenu past the separator, Enter; the access key", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);  // a grey gap made red first
  await page.click('#colorDialog [name="basic8"]');
  await page.click('#colorDialog [name="ok"]');
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gapColor: [255, 0, 0]}), []);

  await page.keyboard.press("Shift+F10");
  await page.keyboard.press("ArrowDown");  // Новая игра
  await page.keyboard.press("ArrowDown");  // Настройка
  await page.keyboard.press("ArrowRight"); // Шрифт...
  for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowDown");  // ... Цвет блоков, По умолчанию
  assert.equal(await page.locator("#menuLayer .z-active").last().getAttribute("data-name"), L.ITEMS.DEFAULT);
  await page.keyboard.press("Enter");
  assert.equal(await openMenuState(page), null);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), [], "По умолчанию");

  await page.keyboard.press("Shift+F10");
  const cdp = await context.newCDPSession(page);
  for (const type of ["keyDown", "keyUp"])  // &Настройка, on a Russian layout
    await cdp.send("Input.dispatchKeyEvent", {type, key: "н", code: "KeyY", text: type === "keyDown" ? "н" : undefined});
  assert.equal(await page.locator("#menuLayer .z-menu").count(), 2, "the submenu is open");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await page.locator("#menuLayer .z-menu").count(), 1);
  await page.keyboard.press("Escape");
  assert.equal(await openMenuState(page), null);
  await context.close();
});

test("Новая игра deals; Выход closes the form, which saves the look, and the page offers to start again", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const solved = await L.canvasPixels(page);
  await L.runMenu(page, L.ITEMS.NEW_GAME);
  await page.waitForFunction(() => window.__texts.length >= 15 + 15 + 1000);
  assert.ok(!L.sameImage(await L.canvasPixels(page), solved), "dealt");
  assert.equal(await L.storedIni(page), null, "nothing written before the close");
  await L.runMenu(page, L.ITEMS.EXIT);
  assert.ok(await page.locator("#closed").isVisible());
  assert.equal(await page.locator("#closed-text").textContent(), "Игра закрыта.");
  assert.equal(await page.locator("#board canvas").count(), 0, "the form is gone");
  const ini = await L.storedIni(page);
  assert.match(ini, /^\[Font\]\r\nColor=0\r\nSize=8\r\nName=MS Sans Serif\r\nBold=0\r\nItalic=0\r\nUnderline=0\r\nStrikeOut=0\r\n\[Form\]\r\nBkColor=-2147483633\r\nBlColor=-2147483633\r\n$/);
  await page.click("#restart");
  await L.waitForBoard(page);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), [], "a new run, solved");
  await context.close();
});

test("the font dialog: Cancel changes nothing; OK takes face, size, style, colour and script; a bad size keeps it open", async () => {
  const context = await fresh({locale: "en-US"});
  const page = await L.openGame(context, S.server.origin);
  const before = await L.canvasPixels(page);
  const drawnBefore = await page.evaluate(() => window.__texts.length);

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.FONT);
  const dialog = page.locator("#fontDialog");
  assert.equal(await dialog.locator(".z-title").textContent(), "Font", "the page's language");
  assert.equal(await dialog.locator('[name="family"]').inputValue(), "MS Sans Serif");
  assert.equal(await dialog.locator('[name="size"]').inputValue(), "8");
  assert.equal(await dialog.locator('[name="color"]').inputValue(), "0");
  assert.equal(await dialog.locator('[name="sizes"] option').count(), 16);
  assert.equal(await dialog.locator('[name="color"] option').count(), 16, "the 16 colours");
  await dialog.locator('[name="size"]').fill("20");
  await dialog.locator('[name="cancel"]').click();
  assert.equal(await dialog.count(), 0);
  assert.equal(await page.evaluate(() => window.__texts.length), drawnBefore, "Cancel draws nothing");

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.FONT);
  for (const typed of ["abc", "8.5", "99999999999"]) {
    await dialog.locator('[name="size"]').fill(typed);
    await dialog.locator('[name="ok"]').click();
    assert.equal(await dialog.count(), 1, `${typed}: no size in points, the dialog stays`);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.name, getSelection().toString() ||
      document.activeElement.value.slice(document.activeElement.selectionStart, document.activeElement.selectionEnd)]),
    ["size", typed], "on the size, selected");
  }
  await dialog.locator('[name="size"]').fill("20");
  await dialog.locator('[name="style"]').selectOption("1");  // bold
  await dialog.locator('[name="underline"]').check();
  await dialog.locator('[name="color"]').selectOption({label: "Red"});
  await dialog.locator('[name="script"]').selectOption({label: "Cyrillic"});
  await dialog.locator('[name="family"]').selectOption("monospace");
  assert.match(await dialog.locator("#z-sample").evaluate((s) => s.style.font), /bold 27px monospace/);
  await dialog.locator('[name="ok"]').click();
  const after = await L.canvasPixels(page);
  let red = 0;
  for (let y = 0; y < 50; ++y) for (let x = 0; x < 50; ++x) if (L.same(after.at(x, y), [255, 0, 0])) ++red;
  assert.ok(red > 20, `the number is red now (${red} pixels)`);
  assert.notDeepEqual(after.at(25, 25), before.at(25, 25));
  await page.keyboard.press("Escape");
  const ini = await L.storedIni(page);
  assert.match(ini, /Color=255\r\nSize=20\r\nName=monospace\r\nBold=1\r\nItalic=0\r\nUnderline=1\r\nStrikeOut=0/);
  await context.close();
});

// The basic colours as the program's dialog model lists them, 0xRRGGBB.
function modelBasicColors() {
  const header = fs.readFileSync(path.join(__dirname, "../../platform/api/DialogModel.h"), "utf8");
  const table = /kBasicColors\{([^}]*)\}/.exec(header)[1];
  return [...table.matchAll(/RGBColor\((\d+), (\d+), (\d+)\)/g)].map(([, r, g, b]) => (r << 16) | (g << 8) | Number(b));
}

test("the colour dialog shows the program's 48 basic colours", async () => {
  const expected = modelBasicColors();
  assert.equal(expected.length, 48);
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
  const shown = await page.locator('#colorDialog [name^="basic"]').evaluateAll((buttons) => buttons.map((b) => {
    const [r, g, bl] = getComputedStyle(b).backgroundColor.match(/\d+/g).map(Number);
    return (r << 16) | (g << 8) | bl;
  }));
  assert.deepEqual(shown, expected);
  await context.close();
});

// Each opens on its first control here, as the desktop's do.
test("Enter answers OK and Esc Cancel in both dialogs from every control but a push button", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const dialogs = [
    [L.ITEMS.FONT, "#fontDialog", ["family", "style", "size", "sizes", "underline", "strikeout", "color", "script"]],
    [L.ITEMS.BK_COLOR, "#colorDialog", ["red", "green", "blue", "html", "basic5", "custom3"]],
  ];
  for (const [item, dialog, controls] of dialogs) {
    for (const control of controls) {
      for (const key of ["Enter", "Escape"]) {
        const what = `${dialog} ${control} ${key}`;
        await L.runMenu(page, L.ITEMS.SETTINGS, item);
        assert.equal(await page.evaluate(() => document.activeElement.name), controls[0], `${what}: opens there`);
        await page.locator(`${dialog} [name="${control}"]`).focus();
        const drawn = await page.evaluate(() => window.__texts.length);
        await page.keyboard.press(key);
        assert.equal(await page.locator(dialog).count(), 0, `${what}: closed`);
        // OK draws the board again, its 15 numbers; Cancel draws nothing. F5 after it deals (15 numbers
        // and 1000 moves), which the program does only once the dialog's answer is handled.
        await page.keyboard.press("F5");
        await page.waitForFunction((n) => window.__texts.length >= n + 15 + 1000, drawn);
        assert.equal(await page.evaluate(() => window.__texts.length) - drawn, (key === "Enter" ? 15 : 0) + 15 + 1000,
          `${what}: answered ${key === "Enter" ? "OK" : "Cancel"}`);
      }
    }
  }
  await context.close();
});

test("a number typed out of range in the colour dialog shows what is used, once left or on Enter", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const dialog = page.locator("#colorDialog");
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BLOCK_COLOR);
  await dialog.locator('[name="red"]').fill("300");
  assert.equal(await dialog.locator('[name="red"]').inputValue(), "300", "the field keeps what is typed meanwhile");
  assert.equal(await dialog.locator("#z-current").evaluate((b) => getComputedStyle(b).backgroundColor),
    "rgb(255, 192, 192)", "the colour shows what is used at once");
  await page.keyboard.press("Tab");
  assert.equal(await dialog.locator('[name="red"]').inputValue(), "255");
  await dialog.locator('[name="green"]').fill("999");
  await dialog.locator('[name="green"]').press("Enter");
  assert.equal(await dialog.count(), 0, "Enter answers OK");
  await page.keyboard.press("Escape");
  assert.match(await L.storedIni(page), new RegExp(`BlColor=${255 + 256 * 255 + 65536 * 192}\r\n`));
  await context.close();
});

test("the colour dialog: Cancel keeps the colour; OK takes it; each command starts on its own colour; custom colours are shared", async () => {
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const dialog = page.locator("#colorDialog");

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
  assert.equal(await dialog.locator('[name="html"]').inputValue(), "#c0c0c0", "starts on clBtnFace's value");
  await dialog.locator('[name="basic8"]').click();
  await dialog.locator('[name="cancel"]').click();
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), [], "Cancel");

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
  await dialog.locator('[name="red"]').fill("10");
  await dialog.locator('[name="green"]').fill("20");
  await dialog.locator('[name="blue"]').fill("30");
  await dialog.locator('[name="add"]').click();  // into custom0
  await dialog.locator('[name="ok"]').click();
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gapColor: [10, 20, 30]}), []);

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BLOCK_COLOR);
  assert.equal(await dialog.locator('[name="html"]').inputValue(), "#c0c0c0", "the tiles' colour, not the gap's");
  assert.equal(await dialog.locator('[name="custom0"]').evaluate((b) => getComputedStyle(b).backgroundColor),
    "rgb(10, 20, 30)", "the custom colour made in the other command");
  await dialog.locator('[name="basic36"]').click();  // navy (0, 0, 128): lit edges (0, 0, 255)
  await dialog.locator('[name="ok"]').click();
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page),
    {face: [0, 0, 128], light: [0, 0, 255], gapColor: [10, 20, 30]}), []);

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BLOCK_COLOR);
  await dialog.locator('[name="html"]').fill("#ffff00");  // a full component: lit edges clBtnHighlight
  await dialog.locator('[name="ok"]').click();
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page),
    {face: [255, 255, 0], light: WHITE, gapColor: [10, 20, 30]}), []);
  await context.close();
});

test("on a small screen the dialogs scroll, so that their buttons can be reached", async () => {
  const context = await fresh({viewport: {width: 360, height: 300}, hasTouch: true});
  const page = await L.openGame(context, S.server.origin);
  for (const [item, dialog] of [[L.ITEMS.FONT, "#fontDialog"], [L.ITEMS.BK_COLOR, "#colorDialog"]]) {
    await L.runMenu(page, L.ITEMS.SETTINGS, item);
    await page.locator(`${dialog} [name="cancel"]`).click({timeout: 3000});
    assert.equal(await page.locator(dialog).count(), 0);
  }
  await context.close();
});

// Scrolls the point (dx, dy) of cell (col, row) to the middle of the window, as far as the page
// scrolls: where it then is in the window, and whether the board is what lies there.
function scrollToCell(page, col, row, dx, dy) {
  return page.evaluate(([c, r, x0, y0]) => {
    const canvas = document.querySelector("#board canvas");
    scrollTo(0, 0);
    const board = canvas.getBoundingClientRect();
    const x = board.left + (c - 1) * 50 + x0, y = board.top + (r - 1) * 50 + y0;
    scrollTo(x - innerWidth / 2, y - innerHeight / 2);
    const at = [x - scrollX, y - scrollY];
    return {at, onBoard: document.elementFromPoint(at[0], at[1]) === canvas};
  }, [col, row, dx, dy]);
}

test("in a small or zoomed window every cell of the board can be scrolled to and clicked", async () => {
  // A 360 x 300 window at 200 % and at 400 %: 180 x 150 and 90 x 75 CSS pixels.
  for (const [width, height, scale] of [[180, 150, 2], [90, 75, 4]]) {
    const context = await fresh({viewport: {width, height}, deviceScaleFactor: scale});
    const page = await L.openGame(context, S.server.origin);
    const where = `${width} x ${height}`;
    const unreachable = [];
    for (let col = 1; col <= 4; ++col)
      for (let row = 1; row <= 4; ++row)
        for (const [dx, dy] of [[1, 1], [48, 48]])
          if (!(await scrollToCell(page, col, row, dx, dy)).onBoard) unreachable.push(`${col},${row} at +${dx},+${dy}`);
    assert.deepEqual(unreachable, [], `cells out of reach at ${where}`);
    // Cells (1, 4) and (1, 1) lie where an overflowing board was cut off: clicked, their tiles slide.
    for (const [col, row] of [[1, 4], [1, 1]]) {
      const {at} = await scrollToCell(page, col, row, 25, 25);
      const drawn = await page.evaluate(() => window.__texts.length);
      await page.mouse.click(at[0], at[1]);
      await page.waitForFunction((n) => window.__texts.length > n, drawn, {timeout: 5000});
    }
    const texts = await page.evaluate(() => window.__texts.slice(15).map(([t]) => t));
    assert.deepEqual(texts, ["15", "14", "13", "9", "5", "1"], `the moves at ${where}`);
    await context.close();
  }
});

test("the solved game beeps and asks to play again: Yes deals, No leaves the board", async () => {
  for (const answer of ["yes", "no"]) {
    const context = await fresh();
    const page = await L.openGame(context, S.server.origin);
    const drawnBefore = await page.evaluate(() => window.__texts.length);
    await page.keyboard.press("F5");
    await page.waitForFunction((n) => window.__texts.length >= n + 15 + 1000, drawnBefore);
    assert.equal(await page.evaluate(() => window.__texts.length), drawnBefore + 15 + 1000);
    await L.playBack(page, drawnBefore);
    const box = page.locator("#messageBox");
    await box.waitFor();
    assert.equal(await box.locator(".z-title").textContent(), "Игра окончена...");
    assert.equal(await box.locator(".z-text").textContent(), "Хотите сыграть ещё раз?");
    assert.deepEqual(await box.locator("button").allTextContents(), ["Да", "Нет"]);
    assert.equal(await page.evaluate(() => document.activeElement.name), "yes", "Yes is the default");
    assert.equal(await page.evaluate(() => window.__beeps), 1);
    await page.keyboard.press("Escape");
    assert.equal(await box.count(), 1, "Esc does not answer");
    await L.clickCell(page, 3, 4).catch(() => {});
    assert.equal(await box.count(), 1);
    // Paints go on under the box: a new scale makes a new backing store, which the board fills.
    let painted = await page.evaluate(() => window.__texts.length);
    const cdp = await context.newCDPSession(page);
    const view = page.viewportSize();
    await cdp.send("Emulation.setDeviceMetricsOverride",
      {width: view.width, height: view.height, deviceScaleFactor: 2, mobile: false});
    // The emulation changes the ratio without the events a zoom sends: the resize is sent here.
    await page.evaluate(() => dispatchEvent(new Event("resize")));
    await page.waitForFunction((n) => window.__texts.length >= n + 15, painted);
    const scaled = await L.canvasPixels(page);
    assert.equal(scaled.width, 400);
    assert.deepEqual(L.boardMismatches(scaled, DEFAULT_LOOK), [], "painted again, solved, at ratio 2");
    painted = await page.evaluate(() => window.__texts.length);
    await box.locator(`[name="${answer}"]`).click();
    assert.equal(await box.count(), 0);
    const after = await L.canvasPixels(page);
    if (answer === "yes") {
      assert.ok(!L.sameImage(after, scaled), "a new game");
      assert.equal(await page.evaluate(() => window.__texts.length), painted + 15 + 1000);
    } else {
      assert.ok(L.sameImage(after, scaled), "the solved board, as it was");
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test("the look is kept across a reload and across closing the page", async () => {
  const context = await fresh();
  let page = await L.openGame(context, S.server.origin);
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
  await page.click('#colorDialog [name="basic8"]');
  await page.click('#colorDialog [name="ok"]');
  const red = {...DEFAULT_LOOK, gapColor: [255, 0, 0]};
  await page.reload();
  await L.waitForBoard(page);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), red), [], "after a reload");

  // The page goes away while a dialog waits: the look is saved all the same.
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BLOCK_COLOR);
  await page.click('#colorDialog [name="basic12"]');  // the dialog's choice is never taken
  await page.evaluate(() => localStorage.removeItem("Zormi.ini"));
  await page.reload();
  await L.waitForBoard(page);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), red), [], "reloaded under the dialog");

  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BLOCK_COLOR);
  await page.click('#colorDialog [name="basic28"]');  // blue
  await page.click('#colorDialog [name="ok"]');
  await page.close({runBeforeUnload: true});
  await new Promise((r) => setTimeout(r, 300));
  page = await L.openGame(context, S.server.origin);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {face: [0, 0, 255], light: WHITE,
    gapColor: [255, 0, 0]}), [], "after the tab was closed");
  await context.close();
});

test("the program starts whichever comes first, the end of the page's parsing or the program's readiness", async () => {
  // The script runs while the page is still being parsed (the rest of the page comes late), and the
  // program is ready only after the parsing has ended (its module comes later still).
  const http = require("node:http");
  const delay = (ms) => new Promise((r) => setTimeout(r, ms));
  const slow = http.createServer(async (req, res) => {
    const upstream = await fetch(S.server.origin + req.url);
    const body = Buffer.from(await upstream.arrayBuffer());
    res.writeHead(upstream.status, {"content-type": upstream.headers.get("content-type") || "text/plain"});
    if (req.url.endsWith("/zormi.wasm")) await delay(2500);
    if (req.url === "/" || req.url.endsWith("/index.html")) {
      const cut = body.indexOf("<body>");
      res.write(body.subarray(0, cut));
      await delay(1000);
      res.end(body.subarray(cut));
    } else {
      res.end(body);
    }
  });
  await new Promise((r) => slow.listen(0, "127.0.0.1", r));
  const context = await fresh({serviceWorkers: "block"});
  await context.addInitScript(() => {
    document.addEventListener("readystatechange", () => {
      if (document.readyState === "interactive") window.__parsedBeforeReady = !document.querySelector("#board canvas");
    });
  });
  const page = await context.newPage();
  try {
    await page.goto(`http://127.0.0.1:${slow.address().port}/index.html`, {waitUntil: "commit"});
    await L.waitForBoard(page, 20000);
    assert.equal(await page.evaluate(() => window.__parsedBeforeReady), true, "the page was parsed first");
  } finally {
    await context.close();
    slow.closeAllConnections();
    await new Promise((r) => slow.close(r));
  }
});

test("the module compiles ahead of its script even from a host that sends it under another type", async () => {
  // A streaming compile needs application/wasm; many hosts send .wasm as octet-stream.
  const http = require("node:http");
  const plain = http.createServer(async (req, res) => {
    const upstream = await fetch(S.server.origin + req.url);
    const type = req.url.endsWith(".wasm") ? "application/octet-stream" : upstream.headers.get("content-type");
    res.writeHead(upstream.status, {"content-type": type || "text/plain"});
    res.end(Buffer.from(await upstream.arrayBuffer()));
  });
  await new Promise((r) => plain.listen(0, "127.0.0.1", r));
  const context = await fresh({serviceWorkers: "block"});
  try {
    const page = await L.openGame(context, `http://127.0.0.1:${plain.address().port}`);
    assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), []);
  } finally {
    await context.close();
    plain.closeAllConnections();
    await new Promise((r) => plain.close(r));
  }
});

test("the service worker, whose install fetches the whole site, registers only once the board is drawn", async () => {
  const context = await fresh();
  await context.addInitScript(() => {
    const register = ServiceWorkerContainer.prototype.register;
    ServiceWorkerContainer.prototype.register = function () {
      window.__numbersAtRegister = window.__texts.length;
      return register.apply(this, arguments);
    };
  });
  const page = await L.openGame(context, S.server.origin);
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(await page.evaluate(() => window.__numbersAtRegister >= 15), "the 15 numbers were drawn first");
  await context.close();
});

test("on a slow machine, no reload and no «Начать снова» leaves the page without its board", async () => {
  // The start must not hang on the order of the page's end of parsing and the program's readiness,
  // which a slow processor turns either way.
  const context = await fresh();
  const page = await L.openGame(context, S.server.origin);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", {rate: 6});
  const started = () => L.waitForBoard(page, 15000).then(() => true, () => false);
  const blank = {reload: 0, restart: 0};
  for (let i = 0; i < 50; ++i) {
    await page.reload({waitUntil: "commit"});
    if (!(await started())) ++blank.reload;
  }
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press("Escape");
    await page.locator("#restart").waitFor({state: "visible"});
    await page.click("#restart");
    if (!(await started())) ++blank.restart;
  }
  assert.deepEqual(blank, {reload: 0, restart: 0}, "starts that never showed the board");
  await context.close();
});

test("a damaged stored value gives the default look, and the next save writes a good one", async () => {
  const context = await fresh();
  // Every character from 1 to 255 on a foreign line, which a save must keep as it was.
  let all = "";
  for (let c = 1; c < 256; ++c) all += String.fromCharCode(c);
  const damaged = "\u0000\uffff\u2603[Form\nBkColor=1x2\n[Font]]\nSize=\u0434\u0435\n\r\r" + all;
  await context.addInitScript((value) => {
    if (!sessionStorage.getItem("damaged")) {
      sessionStorage.setItem("damaged", "1");
      localStorage.setItem("Zormi.ini", value);
    }
  }, damaged);
  const page = await L.openGame(context, S.server.origin);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), []);
  await page.keyboard.press("Escape");
  const stored = await L.storedIni(page);
  assert.match(stored, /\[Font\]\r\nColor=0\r\nSize=8\r\n[^]*\[Form\]\r\nBkColor=-2147483633\r\nBlColor=-2147483633\r\n$/);
  // A character above 255 was read as "?"; every other one is written back as it was.
  assert.equal(stored.slice(0, damaged.length + 2), damaged.replace(/[^\u0000-\u00ff]/g, "?") + "\r\n");
  await context.close();
});

test("storage that refuses the write: the error box, the form stays open, nothing is lost", async () => {
  const context = await fresh();
  await context.addInitScript(() => {
    if (!sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("Zormi.ini", "; mine\r\n[Form]\r\nBkColor=255\r\n");
    }
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (window.__refuse && key === "Zormi.ini") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return setItem.call(this, key, value);
    };
  });
  const page = await L.openGame(context, S.server.origin);
  const seeded = "; mine\r\n[Form]\r\nBkColor=255\r\n";
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gapColor: [255, 0, 0]}), []);
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
  await page.click('#colorDialog [name="basic28"]');
  await page.click('#colorDialog [name="ok"]');
  await page.evaluate(() => { window.__refuse = true; });
  await page.keyboard.press("Escape");
  const box = page.locator("#messageBox");
  await box.waitFor();
  assert.equal(await box.locator(".z-title").textContent(), "Зорми");
  assert.equal(await box.locator(".z-text").textContent(), "Unable to write to Zormi.ini.");
  assert.equal(await box.locator("svg circle").getAttribute("fill"), "#d93025", "the error icon");
  assert.deepEqual(await box.locator("button").allTextContents(), ["ОК"]);
  await box.locator("button").click();
  assert.equal(await L.storedIni(page), seeded, "the stored value is as it was");
  assert.ok(await page.locator("#board canvas").isVisible(), "the form stays open");
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), {...DEFAULT_LOOK, gapColor: [0, 0, 255]}), []);
  await page.evaluate(() => { window.__refuse = false; });
  await page.keyboard.press("Escape");
  assert.ok(await page.locator("#closed").isVisible());
  assert.equal(await L.storedIni(page),
    "; mine\r\n[Form]\r\nBkColor=16711680\r\nBlColor=-2147483633\r\n[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans Serif\r\n" +
    "Bold=0\r\nItalic=0\r\nUnderline=0\r\nStrikeOut=0\r\n");
  await context.close();
});

test("the page is installable, and after the first visit it starts with the server gone", async () => {
  const own = await L.startServer();
  const context = await fresh();
  let page = await L.openGame(context, own.origin);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Installable as an app: nothing stands in the way but the driver's private browsing.
  const cdp = await context.newCDPSession(page);
  assert.deepEqual((await cdp.send("Page.getAppManifest")).errors, []);
  const blockers = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors.map((e) => e.errorId);
  assert.deepEqual(blockers.filter((id) => id !== "in-incognito"), []);
  // The maskable icon keeps the whole picture inside the circle that any mask leaves (40 % of the
  // side from the middle): outside it there is only the background.
  const outside = await page.evaluate(async () => {
    const manifest = await (await fetch("manifest.webmanifest")).json();
    const entry = manifest.icons.find((i) => i.purpose === "maskable");
    const image = new Image();
    image.src = entry.src;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext("2d");
    ctx.drawImage(image, 0, 0);
    const {data, width} = ctx.getImageData(0, 0, image.width, image.height);
    const at = (x, y) => data.slice((y * width + x) * 4, (y * width + x) * 4 + 3).join();
    let odd = 0;
    for (let y = 0; y < width; ++y)
      for (let x = 0; x < width; ++x)
        if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - width / 2) > 0.4 * width && at(x, y) !== at(0, 0)) ++odd;
    return {size: `${image.width}x${image.height}`, declared: entry.sizes, odd};
  });
  assert.deepEqual(outside, {size: "512x512", declared: "512x512", odd: 0});
  await page.reload();
  await L.waitForBoard(page);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), "the worker serves the page");
  await own.stop();
  await assert.rejects(fetch(own.origin + "/"), "the server is gone");
  await page.close();
  page = await L.openGame(context, own.origin);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), []);
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BK_COLOR);
  assert.equal(await page.locator("#colorDialog").count(), 1);
  await context.close();
});

test("the page asks nothing of any origin but its own, and its policy forbids eval", async () => {
  const context = await fresh();
  const requests = [];
  context.on("request", (r) => requests.push(r.url()));
  const page = await L.openGame(context, S.server.origin);
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.FONT);
  await page.click('#fontDialog [name="cancel"]');
  await L.runMenu(page, L.ITEMS.SETTINGS, L.ITEMS.BLOCK_COLOR);
  await page.click('#colorDialog [name="cancel"]');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const foreign = requests.filter((u) => !u.startsWith(S.server.origin + "/") && !u.startsWith("blob:" + S.server.origin));
  assert.deepEqual(foreign, []);
  assert.ok(requests.some((u) => u.endsWith("/zormi.wasm")));
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', "content");
  assert.match(policy, /default-src 'self'/);
  assert.doesNotMatch(policy, /'unsafe-eval'|'unsafe-inline'|\*/);
  // The policy holds in the page: a string as code, and a fetch from another origin (another port
  // of this machine), are refused before they run or leave.
  const refused = await page.evaluate(() => new Promise((resolve) => {
    const seen = [];
    document.addEventListener("securitypolicyviolation", (e) => {
      seen.push(e.violatedDirective);
      if (seen.length === 2) resolve(seen.sort());
    });
    setTimeout("window.__evaluated = 1", 0);
    fetch("http://127.0.0.1:9/").catch(() => {});
  }));
  assert.deepEqual(refused, ["connect-src", "script-src"]);
  assert.equal(await page.evaluate(() => window.__evaluated), undefined);
  await context.close();
});

test("served as ./run.sh --web serves it, the page cannot be framed by another site and no file is sniffed", async () => {
  const response = await fetch(S.server.origin + "/");
  assert.match(response.headers.get("content-security-policy") || "", /frame-ancestors 'none'/);
  assert.equal(response.headers.get("x-content-type-options"), "nosniff");
  assert.equal((await fetch(S.server.origin + "/zormi.wasm")).headers.get("content-type"), "application/wasm");
  // Another origin (the same server by another name) puts the page in a frame: the frame stays empty.
  const context = await fresh();
  const page = await context.newPage();
  const framer = S.server.origin.replace("127.0.0.1", "localhost");
  await page.goto(framer + "/index.html");
  await page.setContent(`<iframe src="${S.server.origin}/" width="300" height="300"></iframe>`);
  await page.waitForTimeout(0);
  const frame = page.frames().find((f) => f !== page.mainFrame());
  await frame.waitForLoadState().catch(() => {});
  const framed = await frame.evaluate(() => !!document.querySelector("#board")).catch(() => false);
  assert.equal(framed, false, "the page showed inside another origin's frame");
  await context.close();
});

test("a player who prefers dark pages gets the page, the menu, the boxes and the dialogs dark, the board unchanged", async () => {
  const context = await fresh({colorScheme: "dark"});
  const page = await L.openGame(context, S.server.origin);
  assert.deepEqual(L.boardMismatches(await L.canvasPixels(page), DEFAULT_LOOK), [], "the board");
  // The mean of the background's red, green and blue, from the computed style.
  const darkness = (selector) => page.evaluate((s) => {
    const rgb = getComputedStyle(document.querySelector(s)).backgroundColor.match(/\d+/g).slice(0, 3).map(Number);
    return (rgb[0] + rgb[1] + rgb[2]) / 3;
  }, selector);
  assert.ok(await darkness("body") < 64, "the page");
  await L.clickCell(page, 2, 2, "right");
  assert.ok(await darkness("#menuLayer .z-menu") < 64, "the menu");
  await page.keyboard.press("Escape");
  for (const [item, dialog] of [[L.ITEMS.FONT, "#fontDialog"], [L.ITEMS.BK_COLOR, "#colorDialog"]]) {
    await L.runMenu(page, L.ITEMS.SETTINGS, item);
    assert.ok(await darkness(`${dialog}`) < 64, dialog);
    await page.click(`${dialog} [name="cancel"]`);
  }
  await context.close();
});

test("every menu, submenu and dialog fits inside the window from a phone up, with nothing over anything else", async () => {
  for (const [width, height] of [[320, 480], [360, 640], [1280, 800]]) {
    const context = await fresh({viewport: {width, height}});
    const page = await L.openGame(context, S.server.origin);
    const at = `at ${width} x ${height}`;
    for (const col of [1, 4]) {
      await L.clickCell(page, col, 1, "right");
      await page.locator(`#menuLayer [data-name="${L.ITEMS.SETTINGS}"]`).click();
      await page.locator(`#menuLayer [data-name="${L.ITEMS.FONT}"]`).waitFor();
      assert.deepEqual(await L.misfits(page, ["#menuLayer .z-menu"], 3), [], `the menus opened over column ${col} ${at}`);
      await page.keyboard.press("Escape");
      await page.keyboard.press("Escape");
    }
    for (const [item, dialog, parts] of [[L.ITEMS.FONT, "#fontDialog", [".z-font > *", ".z-buttons"]],
      [L.ITEMS.BK_COLOR, "#colorDialog", [".z-grid > *", ".z-buttons"]]]) {
      await L.runMenu(page, L.ITEMS.SETTINGS, item);
      const found = await L.misfits(page, [dialog, ...parts.map((p) => `${dialog} ${p}`)]);
      // The dialog holds its parts: they are measured against each other, not against it.
      const own = found.filter((f) => !new RegExp(`^${dialog}#0 over|over ${dialog}#0 by`).test(f));
      assert.deepEqual(own, [], `${dialog} ${at}`);
      await page.click(`${dialog} [name="cancel"]`);
    }
    await context.close();
  }
});

test("an open menu stays inside a window that shrinks", async () => {
  const context = await fresh({viewport: {width: 400, height: 400}});
  const page = await L.openGame(context, S.server.origin);
  await L.clickCell(page, 4, 2, "right");
  await page.setViewportSize({width: 300, height: 260});
  await page.waitForFunction(() => document.querySelector("#menuLayer .z-menu").getBoundingClientRect().right <= innerWidth);
  assert.deepEqual(await L.misfits(page, ["#menuLayer .z-menu"]), []);
  await context.close();
});
