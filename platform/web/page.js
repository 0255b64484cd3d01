// The page's side of the browser layer (platform/web): the canvases of the forms, the popup menu,
// the modal boxes and dialogs, the sound and the end of the run. The C++ layer calls Zormi.*; the
// page calls back through Module._zormi_* (Form.cpp), never while the program waits in RunModal:
// it answers that wait instead. Linked into zormi.js (--pre-js), so that the page loads one script;
// Emscripten's optimizer then runs over it too, and the Debian one drops destructuring patterns: none
// here.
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

  const COLORS16 = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080, 0xc0c0c0,
    0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff];
  const CHARSETS = [0, 238, 204, 161, 162, 177, 178, 186, 163, 222, 128, 129, 134, 136, 2, 255];
  const SIZES = [8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72];
  const BASIC48 = [
    0xff8080, 0xffff80, 0x80ff80, 0x00ff80, 0x80ffff, 0x0080ff, 0xff80c0, 0xff80ff,
    0xff0000, 0xffff00, 0x80ff00, 0x00ff40, 0x00ffff, 0x0080c0, 0x8080c0, 0xff00ff,
    0x804040, 0xff8040, 0x00ff00, 0x008080, 0x004080, 0x8080ff, 0x800040, 0xff0080,
    0x800000, 0xff8000, 0x008000, 0x008040, 0x0000ff, 0x0000a0, 0x800080, 0x8000ff,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xc0c0c0, 0x400040, 0xffffff];
  const GENERIC = ["sans-serif", "serif", "monospace", "cursive", "fantasy", "system-ui"];
  // Faces that many systems have; the font dialog offers those this browser draws.
  const CANDIDATES = ["Arial", "Calibri", "Cambria", "Cantarell", "Comic Sans MS", "Consolas", "Courier",
    "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "FreeMono", "FreeSans", "FreeSerif",
    "Georgia", "Helvetica", "Impact", "Liberation Mono", "Liberation Sans", "Liberation Serif",
    "Lucida Console", "Nimbus Roman", "Nimbus Sans", "Noto Mono", "Noto Sans", "Noto Serif",
    "Palatino Linotype", "PT Sans", "PT Serif", "Roboto", "Segoe UI", "Tahoma", "Times New Roman",
    "Trebuchet MS", "Ubuntu", "Verdana"];
  // The desktop's sans-serif face under the name the game's look uses.
  const SANS_NAME = "MS Sans Serif";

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

  // ---- the program's side of the wait ----
  function waitModal() {
    return new Promise((resolve) => {
      if (pending.length) resolve(pending.shift());
      else waiting = resolve;
    });
  }
  function takePaint() { return paints.length ? paints.shift() : 0; }

  // ---- canvases ----
  function fontString(family, pixels, style) {
    const name = family.trim();
    let face;
    if (GENERIC.includes(name.toLowerCase())) face = name.toLowerCase();
    else face = '"' + name.replace(/["\\]/g, "") + '", sans-serif';
    return (style & 2 ? "italic " : "") + (style & 1 ? "bold " : "") + pixels + "px " + face;
  }

  function setupBackingStore(s) {
    const ratio = window.devicePixelRatio || 1;
    s.canvas.width = Math.round(s.width * ratio);
    s.canvas.height = Math.round(s.height * ratio);
    s.canvas.style.width = s.width + "px";
    s.canvas.style.height = s.height + "px";
    s.ctx = s.canvas.getContext("2d", {alpha: false});
    s.ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    s.ctx.__font = undefined;
    s.ctx.imageSmoothingEnabled = false;
    s.ctx.fillStyle = hex(s.background);
    s.ctx.fillRect(0, 0, s.width, s.height);
  }

  function point(s, e) {
    const r = s.canvas.getBoundingClientRect();
    return {x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top),
      sx: Math.round(e.clientX), sy: Math.round(e.clientY)};
  }

  function pointer(s, released, button, p) {
    Module._zormi_pointer(s.form, released ? 1 : 0, button, p.x, p.y, p.sx, p.sy);
  }

  function listen(s) {
    const c = s.canvas;
    c.addEventListener("pointerdown", (e) => {
      startAudio();
      if (isClosed || busy()) return;
      c.focus();
      const p = point(s, e);
      if (e.pointerType === "touch") {
        // A touch is a press and a release of the left button, sent when the finger lifts; held
        // still for half a second it is the right button's click, which opens the menu.
        const t = {id: e.pointerId, start: p, fired: false, timer: 0};
        t.timer = setTimeout(() => {
          t.fired = true;
          if (isClosed || busy()) return;
          pointer(s, false, 2, t.start);
          if (!busy()) pointer(s, true, 2, t.start);
        }, 500);
        touch = t;
        return;
      }
      // The release off the canvas still comes here, so that the game can cancel the move.
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* a pointer that is already gone */ }
      pointer(s, false, e.button, p);
    });
    c.addEventListener("pointermove", (e) => {
      if (!touch || touch.id !== e.pointerId || touch.fired) return;
      const p = point(s, e);
      if (Math.abs(p.x - touch.start.x) > 8 || Math.abs(p.y - touch.start.y) > 8) clearTimeout(touch.timer);
    });
    c.addEventListener("pointerup", (e) => {
      if (isClosed) return;
      if (e.pointerType === "touch") {
        const t = touch;
        touch = null;
        if (!t || t.id !== e.pointerId) return;
        clearTimeout(t.timer);
        if (t.fired || busy()) return;
        pointer(s, false, 0, t.start);
        if (!busy()) pointer(s, true, 0, point(s, e));
        return;
      }
      if (busy()) return;
      pointer(s, true, e.button, point(s, e));
    });
    c.addEventListener("pointercancel", () => {
      if (touch) clearTimeout(touch.timer);
      touch = null;
    });
    // The right button's menu opens on its release (the form's rule); the browser's own never.
    c.addEventListener("contextmenu", (e) => e.preventDefault());
  }

  function createForm(form) {
    const canvas = document.createElement("canvas");
    canvas.hidden = true;
    canvas.tabIndex = 0;
    const s = {form, canvas, ctx: null, width: 0, height: 0, background: 0xc0c0c0};
    const id = nextSurface++;
    surfaces.set(id, s);
    setupBackingStore(s);
    listen(s);
    document.getElementById("board").appendChild(canvas);
    return id;
  }

  function destroyForm(id) {
    const s = surfaces.get(id);
    if (!s) return;
    s.canvas.remove();
    surfaces.delete(id);
  }

  function setTitle(id, title) { document.title = title; }
  function setSize(id, width, height, background) {
    const s = surfaces.get(id);
    if (!s) return;
    s.width = width;
    s.height = height;
    s.background = background;
    setupBackingStore(s);
  }
  function setVisible(id, visible) {
    const s = surfaces.get(id);
    if (!s) return;
    s.canvas.hidden = !visible;
    // Focused after the first frame: focusing now would lay the page out before anything is drawn.
    if (visible) requestAnimationFrame(() => s.canvas.focus());
  }
  function origin(id) {
    const s = surfaces.get(id);
    if (!s) return [0, 0];
    const r = s.canvas.getBoundingClientRect();
    return [Math.round(r.left), Math.round(r.top)];
  }

  function fill(id, x, y, width, height, color) {
    const s = surfaces.get(id);
    if (!s) return;
    s.ctx.fillStyle = hex(color);
    s.ctx.fillRect(x, y, width, height);
  }

  function text(id, str, family, pixels, style, left, top, right, bottom, format, brush, color) {
    const s = surfaces.get(id);
    // Measuring is the costly part of a cell: it is remembered, and done on a canvas of its own,
    // outside the page (the board's would have the page work out its styles first, and the first
    // frame would wait for that).
    const font = fontString(family, pixels, style);
    const key = font + "\n" + str;
    let metrics = measured.get(key);
    if (!metrics) {
      if (measure.font !== font) measure.font = font;
      const m = measure.measureText(str);
      metrics = {ascent: Math.ceil(m.fontBoundingBoxAscent), descent: Math.ceil(m.fontBoundingBoxDescent),
        width: Math.round(m.width)};
      measured.set(key, metrics);
    }
    const ascent = metrics.ascent, descent = metrics.descent, width = metrics.width;
    const height = ascent + descent;
    if (!s) return height;
    const ctx = s.ctx;
    if (ctx.__font !== font) {
      ctx.font = font;
      ctx.__font = font;
    }
    // DT_CENTER and DT_VCENTER with the platform's integer division.
    let x = left, y = top;
    if (format & 0x01) x = Math.trunc((left + right - width) / 2);
    if (format & 0x04) y = top + Math.trunc((bottom - top - height) / 2);
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, right - left, bottom - top);
    ctx.clip();
    ctx.fillStyle = hex(brush);
    ctx.fillRect(x, y, width, height);
    ctx.fillStyle = hex(color);
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    ctx.fillText(str, x, y + ascent);
    // The canvas draws no text decoration: underline and strike-out are the font's lines, drawn here.
    const thickness = Math.max(1, Math.round(pixels / 14));
    if (style & 4) ctx.fillRect(x, y + ascent + Math.max(1, Math.round(descent / 3)), width, thickness);
    if (style & 8) ctx.fillRect(x, y + ascent - Math.round(ascent * 0.3), width, thickness);
    ctx.restore();
    return height;
  }

  function repaintAll() {
    for (const s of surfaces.values()) {
      setupBackingStore(s);
      if (s.canvas.hidden) continue;
      if (busy() || layer) {
        paints.push(s.form);
        post(-1);
      } else {
        Module._zormi_paint(s.form);
      }
    }
  }

  // A zoom or a move to another screen changes the ratio: the media query tells, and so does the
  // window's resize, which some browsers send instead.
  let ratioSeen = window.devicePixelRatio || 1;
  function ratioChanged() {
    const ratio = window.devicePixelRatio || 1;
    if (ratio === ratioSeen) return;
    ratioSeen = ratio;
    repaintAll();
  }
  function watchRatio() {
    const query = matchMedia("(resolution: " + ratioSeen + "dppx)");
    query.addEventListener("change", () => {
      ratioChanged();
      watchRatio();
    }, {once: true});
  }

  // ---- keys ----
  function virtualKey(e) {
    const code = e.code || "";
    let m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^(?:Digit|Numpad)([0-9])$/.exec(code))) return 48 + Number(m[1]);
    if ((m = /^F([0-9]{1,2})$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6f + Number(m[1]);
    if (code === "Escape" || e.key === "Escape") return 0x1b;
    if (code === "Enter" || code === "NumpadEnter") return 0x0d;
    return 0;
  }

  function mainSurface() {
    for (const s of surfaces.values()) if (!s.canvas.hidden) return s;
    return null;
  }

  function onKey(e) {
    if (isClosed || layer) return;
    if (busy()) {
      e.preventDefault();
      return;
    }
    const s = mainSurface();
    if (!s) return;
    const menuKey = (e.key === "ContextMenu" && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) ||
      (e.key === "F10" && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey);
    const vk = e.metaKey ? 0 : virtualKey(e);
    if (vk === 0 && !menuKey) return;
    startAudio();
    const taken = Module._zormi_key(s.form, vk, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, menuKey ? 1 : 0);
    if (taken || busy()) e.preventDefault();
  }

  // ---- the popup menu ----
  // The letter after a single "&", as captionNode underlines it ("&&" is a plain "&").
  function accessKey(caption) {
    const m = /&([^&])/.exec(caption.replace(/&&/g, ""));
    return m ? m[1].toLowerCase() : "";
  }
  function captionNode(caption) {
    const span = el("span", "z-caption");
    const parts = caption.split("&&");
    parts.forEach((part, i) => {
      if (i > 0) span.appendChild(document.createTextNode("&"));
      const at = part.indexOf("&");
      if (at < 0 || at === part.length - 1) {
        span.appendChild(document.createTextNode(part.replace("&", "")));
        return;
      }
      span.appendChild(document.createTextNode(part.slice(0, at)));
      span.appendChild(el("u", "", part[at + 1]));
      span.appendChild(document.createTextNode(part.slice(at + 2).replace(/&/g, "")));
    });
    return span;
  }

  function buildMenu(description) {
    iconUrls = description.images.map((svg) =>
      svg === null ? null : URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"})));
    menu = {items: description.items, iconSize: description.iconSize || 20};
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

  function showMenu(x, y) {
    layer = el("div", "z-layer");
    layer.id = "menuLayer";
    document.body.appendChild(layer);
    const panels = [];
    const close = (choice) => closeLayer(menuKeys, choice);
    const openPanel = (items, px, py, level) => {
      while (panels.length > level) panels.pop().node.remove();
      const node = el("div", "z-menu");
      node.setAttribute("role", "menu");
      const panel = {node, items, rows: [], active: -1};
      items.forEach((item, i) => {
        if (item.line) {
          node.appendChild(el("div", "z-line"));
          panel.rows.push(null);
          return;
        }
        const row = el("div", "z-item");
        row.setAttribute("role", "menuitem");
        row.dataset.name = item.n;
        const icon = el("img", "z-icon");
        icon.alt = "";
        icon.width = icon.height = menu.iconSize;
        icon.style.width = icon.style.height = menu.iconSize + "px";
        if (item.i >= 0 && iconUrls[item.i]) icon.src = iconUrls[item.i];
        else icon.style.visibility = "hidden";
        row.appendChild(icon);
        row.appendChild(captionNode(item.c));
        if (item.s) row.appendChild(el("span", "z-arrow", "▸"));
        else if (item.k) row.appendChild(el("span", "z-key", item.k));
        row.addEventListener("pointerenter", () => select(panel, level, i, !!item.s));
        row.addEventListener("click", (e) => {
          e.stopPropagation();
          activate(panel, level, i);
        });
        node.appendChild(row);
        panel.rows.push(row);
      });
      layer.appendChild(node);
      // Inside the page: a menu that would leave it on the right or below goes the other way.
      const w = node.offsetWidth, h = node.offsetHeight;
      let left = px, top = py;
      if (left + w > innerWidth) left = level > 0 ? panels[level - 1].node.offsetLeft - w + 2 : innerWidth - w;
      if (top + h > innerHeight) top = innerHeight - h;
      node.style.left = Math.max(0, left) + "px";
      node.style.top = Math.max(0, top) + "px";
      panels.push(panel);
      return panel;
    };
    const select = (panel, level, i, openSub) => {
      while (panels.length > level + 1) panels.pop().node.remove();
      panel.rows.forEach((r, k) => r && r.classList.toggle("z-active", k === i));
      panel.active = i;
      const item = panel.items[i];
      if (openSub && item && item.s) {
        const r = panel.rows[i].getBoundingClientRect();
        openPanel(item.s, Math.round(r.right) - 2, Math.round(r.top) - 4, level + 1);
      }
    };
    const activate = (panel, level, i) => {
      const item = panel.items[i];
      if (!item || item.line) return;
      if (item.s) {
        select(panel, level, i, true);
        const sub = panels[level + 1];
        select(sub, level + 1, nextRow(sub, -1, 1), false);
        return;
      }
      close(item.id);
    };
    const nextRow = (panel, from, step) => {
      const n = panel.items.length;
      for (let k = 1; k <= n; ++k) {
        const i = (((from + step * k) % n) + n) % n;
        if (!panel.items[i].line) return i;
      }
      return -1;
    };
    const menuKeys = (e) => {
      e.preventDefault();
      e.stopPropagation();
      const level = panels.length - 1;
      const panel = panels[level];
      switch (e.key) {
        case "ArrowDown": select(panel, level, nextRow(panel, panel.active, 1), false); break;
        case "ArrowUp": select(panel, level, nextRow(panel, panel.active < 0 ? 0 : panel.active, -1), false); break;
        case "Home": select(panel, level, nextRow(panel, -1, 1), false); break;
        case "End": select(panel, level, nextRow(panel, 0, -1), false); break;
        case "ArrowRight":
          if (panel.active >= 0 && panel.items[panel.active].s) activate(panel, level, panel.active);
          break;
        case "ArrowLeft":
          if (level > 0) {
            panels.pop().node.remove();
            panels[level - 1].rows.forEach((r, k) => r && r.classList.toggle("z-active", k === panels[level - 1].active));
          }
          break;
        case "Escape":
          if (level > 0) panels.pop().node.remove();
          else close(0);
          break;
        case "Enter":
        case " ":
          if (panel.active >= 0) activate(panel, level, panel.active);
          break;
        case "Alt":
        case "F10":
          close(0);
          break;
        default: {
          const key = e.key.length === 1 ? e.key.toLowerCase() : "";
          if (!key) break;
          const hits = panel.items.map((it, i) => (!it.line && accessKey(it.c) === key ? i : -1)).filter((i) => i >= 0);
          if (hits.length === 1) activate(panel, level, hits[0]);
          else if (hits.length > 1) select(panel, level, hits.find((i) => i > panel.active) ?? hits[0], false);
        }
      }
    };
    layer.addEventListener("pointerdown", (e) => {
      if (e.target === layer) close(0);
    });
    layer.addEventListener("contextmenu", (e) => e.preventDefault());
    document.addEventListener("keydown", menuKeys, true);
    openPanel(menu.items, x, y, 0);
  }

  // ---- boxes and dialogs ----
  // A modal box over the whole page: Tab stays inside it, and its keys go nowhere else.
  function openBox(id, title, build, keys) {
    layer = el("div", "z-layer z-dim");
    const box = el("div", "z-box");
    box.id = id;
    box.lang = lang;
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    box.appendChild(el("div", "z-title", title));
    build(box);
    layer.appendChild(box);
    layer.addEventListener("contextmenu", (e) => e.preventDefault());
    document.body.appendChild(layer);
    const onKeys = (e) => {
      if (e.key === "Tab") {
        const all = [...box.querySelectorAll("button, input, select")].filter((n) => !n.disabled);
        const at = all.indexOf(document.activeElement);
        e.preventDefault();
        if (all.length) all[(at + (e.shiftKey ? -1 : 1) + all.length) % all.length].focus();
        return;
      }
      // F5 must not reload the page under a box.
      if (e.key === "F5") e.preventDefault();
      keys(e);
      e.stopPropagation();
    };
    document.addEventListener("keydown", onKeys, true);
    const done = (code) => closeLayer(onKeys, code);
    return done;
  }

  function button(text, name, onClick) {
    const b = el("button", "", text);
    b.type = "button";
    b.name = name;
    b.addEventListener("click", onClick);
    return b;
  }

  // A dialog's OK and Cancel buttons.
  function okCancel(onOk, onCancel) {
    const row = el("div", "z-buttons");
    row.appendChild(button(T.ok, "ok", onOk));
    row.appendChild(button(T.cancel, "cancel", onCancel));
    return row;
  }

  const ICONS = {
    1: '<svg viewBox="0 0 32 32" aria-hidden="true"><circle cx="16" cy="16" r="15" fill="#d93025"/>' +
      '<path d="M10 10l12 12M22 10L10 22" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/></svg>',
    2: '<svg viewBox="0 0 32 32" aria-hidden="true"><circle cx="16" cy="16" r="15" fill="#1a73e8"/>' +
      '<circle cx="16" cy="9" r="2.2" fill="#fff"/><rect x="14" y="13" width="4" height="12" rx="1" fill="#fff"/></svg>',
  };

  function messageBox(message, caption, yesNo, icon) {
    let buttons = [];
    const done = openBox("messageBox", caption, (box) => {
      const body = el("div", "z-body");
      if (ICONS[icon]) {
        const holder = el("div");
        holder.innerHTML = ICONS[icon];
        body.appendChild(holder.firstChild);
      }
      body.appendChild(el("div", "z-text", message));
      box.appendChild(body);
      const row = el("div", "z-buttons");
      buttons = yesNo
        ? [button(T.yes, "yes", () => done(6)), button(T.no, "no", () => done(7))]
        : [button(T.ok, "ok", () => done(1))];
      buttons.forEach((b) => row.appendChild(b));
      box.appendChild(row);
    }, (e) => {
      // A Yes/No box has no way out but its buttons; an OK box closes on Esc as on OK.
      if (e.key === "Escape") {
        e.preventDefault();
        if (!yesNo) done(1);
      } else if (e.key === "ArrowLeft" || e.key === "ArrowRight") {
        const at = buttons.indexOf(document.activeElement);
        buttons[(at + (e.key === "ArrowLeft" ? -1 : 1) + buttons.length) % buttons.length].focus();
        e.preventDefault();
      }
    });
    buttons[0].focus();
  }

  function labelled(text, control) {
    const wrap = el("div");
    const label = el("label", "", text);
    if (!control.id) control.id = "z-" + control.name;
    label.htmlFor = control.id;
    wrap.appendChild(label);
    wrap.appendChild(control);
    return wrap;
  }

  // A list showing the given number of rows; one row makes it a drop-down.
  function listBox(name, rows, options) {
    const select = el("select");
    select.name = name;
    select.size = rows;
    options.forEach((option) => {
      const o = el("option", "", option[0]);
      o.value = String(option[1]);
      select.appendChild(o);
    });
    return select;
  }

  let families = null;
  function installedFamilies() {
    if (families) return families;
    const ctx = document.createElement("canvas").getContext("2d");
    const probe = "mmmmmmmmmmlli10ЖЩЯ";
    const widthOf = (font) => {
      ctx.font = font;
      return ctx.measureText(probe).width;
    };
    const bases = ["monospace", "serif", "sans-serif"].map((b) => [b, widthOf("72px " + b)]);
    const found = CANDIDATES.filter((name) => bases.some((base) => widthOf('72px "' + name + '", ' + base[0]) !== base[1]));
    families = [...GENERIC, SANS_NAME, ...found].sort((a, b) => a.localeCompare(b));
    return families;
  }

  function fontDialog(name, size, style, color, colorShown, charset, minSize, maxSize) {
    const f = {};
    // A colour off the sixteen, or a system colour, is shown as the custom entry.
    const custom = !COLORS16.includes(colorShown) || color < 0;
    const done = openBox("fontDialog", T.fontTitle, (box) => {
      const grid = el("div", "z-grid z-font");
      const names = installedFamilies().slice();
      if (!names.includes(name)) names.unshift(name);
      f.family = listBox("family", 8, names.map((n) => [n, n]));
      f.style = listBox("style", 8, [[T.regular, 0], [T.italic, 2], [T.bold, 1], [T.boldItalic, 3]]);
      f.size = el("input");
      f.size.type = "text";
      f.size.name = "size";
      f.size.inputMode = "numeric";
      f.sizes = listBox("sizes", 7, SIZES.map((n) => [String(n), n]));
      const sizeCol = labelled(T.size, f.size);
      sizeCol.appendChild(f.sizes);
      grid.appendChild(labelled(T.font, f.family));
      grid.appendChild(labelled(T.style, f.style));
      grid.appendChild(sizeCol);

      const effects = el("fieldset", "z-group");
      effects.appendChild(el("legend", "", T.effects));
      const check = (n, text) => {
        const c = el("input");
        c.type = "checkbox";
        c.name = n;
        c.id = "z-" + n;
        const l = el("label");
        l.appendChild(c);
        l.appendChild(document.createTextNode(" " + text));
        effects.appendChild(l);
        return c;
      };
      f.strikeout = check("strikeout", T.strikeout);
      f.underline = check("underline", T.underline);
      const colors = COLORS16.map((c, i) => [T.colors[i], c]);
      if (custom) colors.push([T.custom, "tcolor:" + color]);
      f.color = listBox("color", 1, colors);
      f.swatch = el("span", "z-swatch");
      const colorRow = labelled(T.color, f.color);
      colorRow.insertBefore(f.swatch, f.color);
      effects.appendChild(colorRow);
      grid.appendChild(effects);

      const right = el("div");
      right.style.gridColumn = "2 / span 2";
      const sampleBox = el("fieldset", "z-group");
      sampleBox.appendChild(el("legend", "", T.sample));
      f.sample = el("div", "z-sample", "AaBbYyZz");
      f.sample.id = "z-sample";
      sampleBox.appendChild(f.sample);
      right.appendChild(sampleBox);
      const scripts = CHARSETS.map((c, i) => [T.scripts[i], c]);
      if (!CHARSETS.includes(charset)) scripts.push([charset === 1 ? T.default : String(charset), charset]);
      f.script = listBox("script", 1, scripts);
      right.appendChild(labelled(T.script, f.script));
      grid.appendChild(right);
      box.appendChild(grid);

      box.appendChild(okCancel(() => accept(), () => done(0)));
    }, (e) => {
      if (e.key === "Escape") {
        e.preventDefault();
        done(0);
      } else if (e.key === "Enter" && !(document.activeElement && document.activeElement.tagName === "BUTTON")) {
        e.preventDefault();
        accept();
      }
    });

    f.family.value = name;
    f.style.value = String(style & 3);
    f.size.value = String(size);
    f.underline.checked = (style & 4) !== 0;
    f.strikeout.checked = (style & 8) !== 0;
    f.color.value = custom ? "tcolor:" + color : String(colorShown);
    f.script.value = String(charset);
    let lastGood = size;

    const sizeValue = () => {
      const t = f.size.value.trim();
      return /^[+-]?\d+$/.test(t) ? Number(t) : null;
    };
    const chosenColor = () => {
      const v = f.color.value;
      return v.startsWith("tcolor:") ? {tcolor: Number(v.slice(7)), shown: colorShown}
        : {tcolor: (Number(v) >> 16 & 0xff) | (Number(v) & 0xff00) | ((Number(v) & 0xff) << 16), shown: Number(v)};
    };
    const bits = () => Number(f.style.value || 0) | (f.underline.checked ? 4 : 0) | (f.strikeout.checked ? 8 : 0);
    const update = () => {
      const points = sizeValue();
      if (points !== null) lastGood = points;
      const px = Math.round(Math.min(Math.max(lastGood, 1), 1000) * 96 / 72);
      const b = bits();
      f.sample.style.font = fontString(f.family.value || name, px, b);
      f.sample.style.textDecoration = [b & 4 ? "underline" : "", b & 8 ? "line-through" : ""].join(" ").trim() || "none";
      const c = chosenColor();
      f.sample.style.color = hex(c.shown);
      f.swatch.style.background = hex(c.shown);
      const match = [...f.sizes.options].find((o) => o.value === f.size.value.trim());
      f.sizes.value = match ? match.value : "";
    };
    f.sizes.addEventListener("change", () => {
      if (f.sizes.value) f.size.value = f.sizes.value;
      update();
    });
    for (const n of ["family", "style", "underline", "strikeout", "color", "script"]) f[n].addEventListener("change", update);
    f.size.addEventListener("input", update);
    const accept = () => {
      const points = sizeValue();
      if (points === null || (minSize > 0 && points < minSize) || (maxSize > 0 && points > maxSize)) {
        f.size.focus();
        f.size.select();
        return;
      }
      const result = [points, bits(), chosenColor().tcolor, Number(f.script.value)];
      result.name = f.family.value || name;
      Zormi.result = result;
      done(1);
    };
    update();
    f.family.focus();
  }

  function colorDialog(color, custom) {
    const c = {current: color & 0xffffff, target: 0, custom: custom.slice()};
    let swatches = [];
    const done = openBox("colorDialog", T.colorTitle, (box) => {
      const grid = el("div", "z-grid");
      grid.style.gridTemplateColumns = "auto auto";
      const left = el("div");
      left.appendChild(el("div", "", T.basic));
      const basic = el("div", "z-colors");
      BASIC48.forEach((value, i) => {
        const b = el("button", "z-color");
        b.type = "button";
        b.name = "basic" + i;
        b.title = hex(value);
        b.style.background = hex(value);
        b.addEventListener("click", () => set(value));
        basic.appendChild(b);
        swatches.push([b, value]);
      });
      left.appendChild(basic);
      left.appendChild(el("div", "", T.customColors));
      const customGrid = el("div", "z-colors");
      c.slots = [];
      for (let i = 0; i < 16; ++i) {
        const b = el("button", "z-color");
        b.type = "button";
        b.name = "custom" + i;
        b.addEventListener("click", () => {
          c.target = i;
          if (c.custom[i] !== null) set(c.custom[i]);
          paintSlots();
        });
        customGrid.appendChild(b);
        c.slots.push(b);
      }
      left.appendChild(customGrid);
      grid.appendChild(left);

      const right = el("div");
      c.box = el("div", "z-current");
      c.box.id = "z-current";
      right.appendChild(c.box);
      const rgb = el("div", "z-rgb");
      const number = (n, text) => {
        const i = el("input");
        i.type = "number";
        i.min = "0";
        i.max = "255";
        i.name = n;
        i.id = "z-" + n;
        const l = el("label", "", text);
        l.htmlFor = i.id;
        rgb.appendChild(l);
        rgb.appendChild(i);
        i.addEventListener("input", () => {
          const v = Math.max(0, Math.min(255, Number(i.value) | 0));
          const shift = {red: 16, green: 8, blue: 0}[n];
          c.current = (c.current & ~(0xff << shift)) | (v << shift);
          show(i);
        });
        return i;
      };
      c.red = number("red", T.red);
      c.green = number("green", T.green);
      c.blue = number("blue", T.blue);
      c.html = el("input");
      c.html.type = "text";
      c.html.name = "html";
      c.html.id = "z-html";
      const hl = el("label", "", T.html);
      hl.htmlFor = c.html.id;
      rgb.appendChild(hl);
      rgb.appendChild(c.html);
      c.html.addEventListener("input", () => {
        const m = /^#?([0-9a-f]{6})$/i.exec(c.html.value.trim());
        if (m) {
          c.current = parseInt(m[1], 16);
          show(c.html);
        }
      });
      right.appendChild(rgb);
      right.appendChild(button(T.add, "add", () => {
        c.custom[c.target] = c.current;
        c.target = (c.target + 1) % 16;
        paintSlots();
      }));
      grid.appendChild(right);
      box.appendChild(grid);
      box.appendChild(okCancel(() => {
        Zormi.result = [c.current, ...c.custom.map((v) => (v === null ? -1 : v))];
        done(1);
      }, () => done(0)));
    }, (e) => {
      if (e.key === "Escape") {
        e.preventDefault();
        done(0);
      }
    });
    const paintSlots = () => c.slots.forEach((b, i) => {
      b.style.background = hex(c.custom[i] === null ? 0xffffff : c.custom[i]);
      b.classList.toggle("z-chosen", i === c.target);
    });
    const show = (from) => {
      c.box.style.background = hex(c.current);
      if (from !== c.red) c.red.value = String(c.current >> 16 & 0xff);
      if (from !== c.green) c.green.value = String(c.current >> 8 & 0xff);
      if (from !== c.blue) c.blue.value = String(c.current & 0xff);
      if (from !== c.html) c.html.value = hex(c.current);
      swatches.forEach((swatch) => swatch[0].classList.toggle("z-chosen", swatch[1] === c.current));
    };
    const set = (value) => {
      c.current = value;
      show(null);
    };
    paintSlots();
    show(null);
    c.red.focus();
  }

  // ---- sound ----
  function startAudio() {
    try {
      if (!audio && window.AudioContext) audio = new AudioContext();
      if (audio && audio.state === "suspended") audio.resume();
    } catch (err) { audio = null; }
  }
  function beep() {
    startAudio();
    if (!audio) return;
    const now = audio.currentTime;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = "sine";
    tone.frequency.value = 880;
    gain.gain.setValueAtTime(0.0001, now);
    gain.gain.exponentialRampToValueAtTime(0.2, now + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, now + 0.18);
    tone.connect(gain).connect(audio.destination);
    tone.start(now);
    tone.stop(now + 0.2);
  }

  // ---- the run ----
  function initialize() {
    document.addEventListener("keydown", onKey);
    document.addEventListener("contextmenu", (e) => {
      if (!(e.target instanceof HTMLInputElement)) e.preventDefault();
    });
    // The last moment the page can keep the look: closing the tab, reloading, going elsewhere.
    addEventListener("pagehide", () => {
      if (isClosed) return;
      if (busy()) post(-2);
      else Module._zormi_session_ending();
    });
    watchRatio();
    addEventListener("resize", ratioChanged);
  }

  function closed() {
    isClosed = true;
    document.getElementById("closed-text").textContent = T.closed;
    const restart = document.getElementById("restart");
    restart.textContent = T.restart;
    restart.addEventListener("click", () => location.reload());
    document.getElementById("closed").hidden = false;
    restart.focus();
  }

  // The script may run before the page is parsed (it loads async, so that the program compiles
  // sooner): the program starts once the board's place is there.
  if (document.readyState === "loading") {
    Module.preRun = [() => {
      addRunDependency("page");
      document.addEventListener("DOMContentLoaded", () => removeRunDependency("page"), {once: true});
    }];
  }
  measure = document.createElement("canvas").getContext("2d");

  if ("serviceWorker" in navigator) {
    addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }

  return {waitModal, takePaint, createForm, destroyForm, setTitle, setSize, setVisible, origin, fill, text,
    buildMenu, showMenu, messageBox, fontDialog, colorDialog, beep, initialize, closed, result: []};
})();
