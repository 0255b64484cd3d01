// The modal boxes and dialogs: the message box, the font dialog and the colour dialog, each a
// layer over the whole page that answers the program's wait.

  // ---- boxes and dialogs ----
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
  // Faces that many systems have; the font dialog offers those this browser draws.
  const CANDIDATES = ["Arial", "Calibri", "Cambria", "Cantarell", "Comic Sans MS", "Consolas", "Courier",
    "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "FreeMono", "FreeSans", "FreeSerif",
    "Georgia", "Helvetica", "Impact", "Liberation Mono", "Liberation Sans", "Liberation Serif",
    "Lucida Console", "Nimbus Roman", "Nimbus Sans", "Noto Mono", "Noto Sans", "Noto Serif",
    "Palatino Linotype", "PT Sans", "PT Serif", "Roboto", "Segoe UI", "Tahoma", "Times New Roman",
    "Trebuchet MS", "Ubuntu", "Verdana"];
  // The desktop's sans-serif face under the name the game's look uses.
  const SANS_NAME = "MS Sans Serif";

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
