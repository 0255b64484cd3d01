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
  // The platform's own texts in the page's language; the game's own stay Russian.
  const TEXTS = {
    en: {
      ok: "OK", cancel: "Cancel", yes: "Yes", no: "No", fontTitle: "Font", font: "Font:", style: "Font style:",
      size: "Size:", effects: "Effects", strikeout: "Strikeout", underline: "Underline", color: "Color:",
      sample: "Sample", script: "Script:", regular: "Regular", italic: "Italic", bold: "Bold",
      boldItalic: "Bold Italic", custom: "Custom", default: "Default", colorTitle: "Color",
      basic: "Basic colors:", customColors: "Custom colors:", red: "Red:", green: "Green:", blue: "Blue:",
      html: "HTML:", add: "Add to Custom Colors", closed: "The game is closed.", restart: "Start again",
      colors: ["Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red", "Lime",
        "Yellow", "Blue", "Fuchsia", "Aqua", "White"],
      scripts: ["Western", "Central European", "Cyrillic", "Greek", "Turkish", "Hebrew", "Arabic", "Baltic",
        "Vietnamese", "Thai", "Japanese", "Hangul", "CHINESE_GB2312", "CHINESE_BIG5", "Symbol", "OEM/DOS"],
    },
    ru: {
      ok: "ОК", cancel: "Отмена", yes: "Да", no: "Нет", fontTitle: "Шрифт", font: "Шрифт:",
      style: "Начертание:", size: "Размер:", effects: "Видоизменение", strikeout: "Зачёркнутый",
      underline: "Подчёркнутый", color: "Цвет:", sample: "Образец", script: "Набор символов:",
      regular: "Обычный", italic: "Курсив", bold: "Полужирный", boldItalic: "Полужирный курсив",
      custom: "Другой", default: "По умолчанию", colorTitle: "Цвет", basic: "Основные цвета:",
      customColors: "Дополнительные цвета:", red: "Красный:", green: "Зелёный:", blue: "Синий:", html: "HTML:",
      add: "Добавить в набор", closed: "Игра закрыта.", restart: "Начать снова",
      colors: ["Чёрный", "Бордовый", "Зелёный", "Оливковый", "Тёмно-синий", "Фиолетовый", "Сине-зелёный",
        "Серый", "Серебристый", "Красный", "Лайм", "Жёлтый", "Синий", "Фуксия", "Голубой", "Белый"],
      scripts: ["Западноевропейский", "Центральноевропейский", "Кириллица", "Греческий", "Турецкий", "Иврит",
        "Арабский", "Балтийский", "Вьетнамский", "Тайский", "Японский", "Корейский", "CHINESE_GB2312",
        "CHINESE_BIG5", "Символьный", "OEM/DOS"],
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
  let measure = null;
  const measured = new Map();
  let audio = null;
  let iconUrls = [];
  let menu = null;
  let touch = null;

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

  // Ends the open menu or box: its keys and layer go, the board has the focus again, and the
  // program waiting for it gets the answer.
  function closeLayer(keyHandler, answer) {
    document.removeEventListener("keydown", keyHandler, true);
    layer.remove();
    layer = null;
    const s = mainSurface();
    if (s) s.canvas.focus();
    post(answer);
  }

  // ---- the program's side of the wait ----
  function waitModal() {
    return new Promise((resolve) => {
      if (pending.length) resolve(pending.shift());
      else waiting = resolve;
    });
  }
  function takePaint() { return paints.length ? paints.shift() : 0; }
