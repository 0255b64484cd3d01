// The page's side of the browser layer (platform/web): the canvases of the forms, the popup menu,
// the modal boxes and dialogs, the sound and the end of the run. The C++ layer calls Zormi.*; the
// page calls back through Module._zormi_* (Form.cpp), never while the program waits in RunModal:
// it answers that wait instead. Linked into zormi.js (--pre-js), so that the page loads one script;
// Emscripten's optimizer then runs over it too, and the Debian one drops destructuring patterns: none
// here.
//
// One closure in five files, joined in this order by the build (JoinPage.cmake): start.js, the
// start-up (the page's texts, the state the parts share, the wait between the program and the page);
// canvas.js; menu.js; boxes.js; run.js, which closes the closure opened here.
"use strict";

Module.print = () => {};
Module.printErr = (text) => console.warn(text);

const Zormi = (() => {
  // The platform's own texts in the page's language; the game's own stay Russian. names: the English
  // names of the dialogs' list entries, which the program gives, in this language (missing: as given).
  const TEXTS = {
    en: {
      ok: "OK", cancel: "Cancel", yes: "Yes", no: "No", fontTitle: "Font", font: "Font:", style: "Font style:",
      size: "Size:", effects: "Effects", strikeout: "Strikeout", underline: "Underline", color: "Color:",
      sample: "Sample", script: "Script:", regular: "Regular", italic: "Italic", bold: "Bold",
      boldItalic: "Bold Italic", colorTitle: "Color", basic: "Basic colors:", customColors: "Custom colors:",
      red: "Red:", green: "Green:", blue: "Blue:", html: "HTML:", add: "Add to Custom Colors",
      closed: "The game is closed.", restart: "Start again", rgb: "red %1, green %2, blue %3",
      customSlot: "Custom color %1: %2", emptySlot: "Custom color %1, empty", names: {},
    },
    ru: {
      ok: "ОК", cancel: "Отмена", yes: "Да", no: "Нет", fontTitle: "Шрифт", font: "Шрифт:",
      style: "Начертание:", size: "Размер:", effects: "Видоизменение", strikeout: "Зачёркнутый",
      underline: "Подчёркнутый", color: "Цвет:", sample: "Образец", script: "Набор символов:",
      regular: "Обычный", italic: "Курсив", bold: "Полужирный", boldItalic: "Полужирный курсив",
      colorTitle: "Цвет", basic: "Основные цвета:", customColors: "Дополнительные цвета:", red: "Красный:",
      green: "Зелёный:", blue: "Синий:", html: "HTML:", add: "Добавить в набор", closed: "Игра закрыта.",
      restart: "Начать снова", rgb: "красный %1, зелёный %2, синий %3", customSlot: "Дополнительный цвет %1: %2",
      emptySlot: "Дополнительный цвет %1, пусто",
      names: {Black: "Чёрный", Maroon: "Бордовый", Green: "Зелёный", Olive: "Оливковый", Navy: "Тёмно-синий",
        Purple: "Фиолетовый", Teal: "Сине-зелёный", Gray: "Серый", Silver: "Серебристый", Red: "Красный",
        Lime: "Лайм", Yellow: "Жёлтый", Blue: "Синий", Fuchsia: "Фуксия", Aqua: "Голубой", White: "Белый",
        Custom: "Другой", Western: "Западноевропейский", "Central European": "Центральноевропейский",
        Cyrillic: "Кириллица", Greek: "Греческий", Turkish: "Турецкий", Hebrew: "Иврит", Arabic: "Арабский",
        Baltic: "Балтийский", Vietnamese: "Вьетнамский", Thai: "Тайский", Japanese: "Японский",
        Hangul: "Корейский", Symbol: "Символьный", Default: "По умолчанию"},
    },
  };
  const wanted = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
  const lang = wanted.toLowerCase().startsWith("ru") ? "ru" : "en";
  const T = TEXTS[lang];

  const surfaces = new Map();  // surface number -> {form, canvas, ctx, width, height, background}
  let nextSurface = 1;
  let waiting = null;          // the program's RunModal, waiting for the page
  const pending = [];          // what came for it before it waited
  const paints = [];           // forms whose canvas must be painted again
  let isClosed = false;
  let layer = null;            // the open menu's or box's layer
  let layerOpener = null;      // what had the focus when it opened
  let measure = null;
  const measured = new Map();
  let audio = null;
  let iconUrls = [];
  let menu = null;
  let touch = null;

  // A text with its %1, %2, ... filled in.
  const format = (text, ...args) => text.replace(/%(\d)/g, (m, n) => String(args[Number(n) - 1]));
  // The language of a text the program gives: its own are Russian, but a message from the platform
  // beneath it (a file that cannot be written) comes in English.
  const langOf = (text) => (/[\u0400-\u04ff]/.test(text) ? "ru" : "en");

  const hex = (c) => "#" + (c & 0xffffff).toString(16).padStart(6, "0");
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  function busy() { return waiting !== null; }

  function post(code) {
    if (waiting) {
      const resume = waiting;
      waiting = null;
      resume(code);
    } else {
      pending.push(code);
    }
  }

  // A test's driver answers what is open from inside the program's wait, as a user would.
  function tick() {
    if (busy()) post(-3);
  }

  // Opens a layer for the menu or a box over the page, noting where the focus was.
  function openLayer(cls, parent) {
    layer = el("div", cls);
    layerOpener = document.activeElement;
    parent.appendChild(layer);
    return layer;
  }

  // Ends the open menu or box: its keys and layer go, the focus goes back where it was when it
  // opened (the board, when that is gone or was nowhere), and the program waiting for it gets the
  // answer, if it is not the program that ends it.
  function closeLayer(keyHandler, answer) {
    document.removeEventListener("keydown", keyHandler, true);
    layer.remove();
    layer = null;
    const back = layerOpener;
    layerOpener = null;
    const s = mainSurface();
    if (back && back !== document.body && back.isConnected && !back.hidden) back.focus();
    else if (s) s.canvas.focus();
    if (answer !== undefined) post(answer);
  }

  // ---- the program's side of the wait ----
  function waitModal() {
    return new Promise((resolve) => {
      if (pending.length) resolve(pending.shift());
      else waiting = resolve;
    });
  }
  function takePaint() { return paints.length ? paints.shift() : 0; }
