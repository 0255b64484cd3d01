// The forms' canvases: their backing stores at the screen's pixel ratio, the filled rectangles and
// the text the C++ layer draws, and the pointer and the keys that come to the board.

  // ---- canvases ----
  const GENERIC = ["sans-serif", "serif", "monospace", "cursive", "fantasy", "system-ui"];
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
      // Focused by the pointer, the board shows no ring, though it had one from the keyboard.
      if (c.matches(":focus-visible")) c.blur();
      c.focus({focusVisible: false});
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
    // The game's one form: its client area is the board.
    canvas.setAttribute("aria-label", "Поле игры");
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
    // No ring at the start: the player has not come to it from the keyboard yet.
    if (visible) requestAnimationFrame(() => s.canvas.focus({focusVisible: false}));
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

  // The font's metrics for the text, remembered. Measuring is the costly part of a cell, and is
  // done on a canvas of its own, outside the page (the board's would have the page work out its
  // styles first, and the first frame would wait for that).
  function metricsOf(str, font) {
    const key = font + "\n" + str;
    let metrics = measured.get(key);
    if (!metrics) {
      if (measure.font !== font) measure.font = font;
      const m = measure.measureText(str);
      metrics = {ascent: Math.ceil(m.fontBoundingBoxAscent), descent: Math.ceil(m.fontBoundingBoxDescent),
        width: Math.round(m.width)};
      measured.set(key, metrics);
    }
    return metrics;
  }

  // The text's width; its line height and ascent wait for measured(1) and measured(2).
  let lastMetrics = null;
  function measureText(str, family, pixels, style) {
    lastMetrics = metricsOf(str, fontString(family, pixels, style));
    return lastMetrics.width;
  }
  function measuredText(which) {
    return which === 1 ? lastMetrics.ascent + lastMetrics.descent : lastMetrics.ascent;
  }

  // The text with its box's top-left corner at (x, y), clipped to the rectangle.
  function drawText(id, str, family, pixels, style, x, y, left, top, right, bottom, color) {
    const s = surfaces.get(id);
    if (!s) return;
    const font = fontString(family, pixels, style);
    const {ascent, descent, width} = metricsOf(str, font);
    const ctx = s.ctx;
    if (ctx.__font !== font) {
      ctx.font = font;
      ctx.__font = font;
    }
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, right - left, bottom - top);
    ctx.clip();
    ctx.fillStyle = hex(color);
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    ctx.fillText(str, x, y + ascent);
    // The canvas draws no text decoration: underline and strike-out are the font's lines, drawn here.
    const thickness = Math.max(1, Math.round(pixels / 14));
    if (style & 4) ctx.fillRect(x, y + ascent + Math.max(1, Math.round(descent / 3)), width, thickness);
    if (style & 8) ctx.fillRect(x, y + ascent - Math.round(ascent * 0.3), width, thickness);
    ctx.restore();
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
  // The key's Windows code. Letters and digits by their place (any layout); the arrows by their
  // meaning, so the keypad's with Num Lock off are arrows too, and its digits with Num Lock on are
  // the keypad's own, as on Windows.
  const arrows = ["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"];
  function virtualKey(e) {
    const code = e.code || "";
    const arrow = arrows.indexOf(e.key);
    if (arrow >= 0) return 0x25 + arrow;
    let m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^Digit([0-9])$/.exec(code))) return 48 + Number(m[1]);
    if ((m = /^Numpad([0-9])$/.exec(code)) && /^[0-9]$/.test(e.key)) return 0x60 + Number(m[1]);
    if ((m = /^F([0-9]{1,2})$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6f + Number(m[1]);
    if (code === "Escape" || e.key === "Escape") return 0x1b;
    if (code === "Enter" || code === "NumpadEnter") return 0x0d;
    if (code === "ContextMenu" || e.key === "ContextMenu") return 0x5d;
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
    // The key goes raw, with its modifiers: what it means (a shortcut, the menu, a move) is the
    // program's.
    const vk = virtualKey(e);
    if (vk === 0) return;
    startAudio();
    const taken = Module._zormi_key(s.form, vk, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, e.metaKey ? 1 : 0);
    if (taken || busy()) e.preventDefault();
  }
