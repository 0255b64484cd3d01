// The modal boxes and dialogs: the message box, the font dialog and the colour dialog, each a
// layer over the whole page that answers the program's wait.

  // ---- boxes and dialogs ----
  // The dialogs' lists, limits, focus and keys come from the program with each opening (the one
  // model in platform/api); the page holds their texts only.
  // Faces that many systems have; the font dialog offers those this browser draws.
  const CANDIDATES = ["Arial", "Calibri", "Cambria", "Cantarell", "Comic Sans MS", "Consolas", "Courier",
    "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "FreeMono", "FreeSans", "FreeSerif",
    "Georgia", "Helvetica", "Impact", "Liberation Mono", "Liberation Sans", "Liberation Serif",
    "Lucida Console", "Nimbus Roman", "Nimbus Sans", "Noto Mono", "Noto Sans", "Noto Serif",
    "Palatino Linotype", "PT Sans", "PT Serif", "Roboto", "Segoe UI", "Tahoma", "Times New Roman",
    "Trebuchet MS", "Ubuntu", "Verdana"];
  // The desktop's sans-serif face under the name the game's look uses.
  const SANS_NAME = "MS Sans Serif";

  let openDone = null;  // closes the open box
  let refused = null;   // keeps the open dialog on the field named, when the program did not take its answer

  // A modal box over the whole page: Tab stays inside it, and its keys go nowhere else. It is named
  // by its title; it speaks the page's language, but for what says otherwise.
  function openBox(id, title, build, keys, role) {
    openLayer("z-layer z-dim", document.body);
    const box = el("div", "z-box");
    box.id = id;
    box.lang = lang;
    box.setAttribute("role", role || "dialog");
    box.setAttribute("aria-modal", "true");
    const caption = el("div", "z-title", title);
    caption.id = id + "-title";
    box.setAttribute("aria-labelledby", caption.id);
    box.appendChild(caption);
    layer.appendChild(box);
    build(box);
    layer.addEventListener("contextmenu", (e) => e.preventDefault());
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
    const done = (code) => {
      openDone = null;
      refused = null;
      closeLayer(onKeys, code);
    };
    openDone = done;
    return done;
  }
  // A dialog's keys as the program gives them (the button each presses); a focused push button takes
  // Enter itself, as push buttons do (a colour box is none).
  function dialogKeys(box, keys) {
    return (e) => {
      const name = keys[e.key];
      const focused = document.activeElement;
      if (!name || (e.key === "Enter" && focused && focused.matches("button:not(.z-color)"))) return;
      e.preventDefault();
      box.querySelector(`[name="${name}"]`).click();
    };
  }
  // The program took the answer of the open dialog.
  function closeBox() {
    if (openDone) openDone();
  }
  // The program did not take the answer: the dialog stays, on that field.
  function refuseField(name) {
    if (refused) refused(name);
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

  // An alert dialog, its message its description: a reader speaks both as it opens. The title and
  // the message are the program's, the buttons the page's.
  function messageBox(message, caption, yesNo, icon) {
    let buttons = [];
    const done = openBox("messageBox", caption, (box) => {
      box.querySelector(".z-title").lang = langOf(caption);
      const body = el("div", "z-body");
      if (ICONS[icon]) {
        const holder = el("div");
        holder.innerHTML = ICONS[icon];
        body.appendChild(holder.firstChild);
      }
      const text = el("div", "z-text", message);
      text.id = "messageBox-text";
      text.lang = langOf(message);
      box.setAttribute("aria-describedby", text.id);
      body.appendChild(text);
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
    }, "alertdialog");
    buttons[0].focus();
  }

  function labelled(text, control) {
    const wrap = el("div");
    const label = el("label", "", text);
    if (!control.id) control.id = "z-" + control.name;
    label.id = control.id + "-label";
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

  function fontDialog(model) {
    const f = {};
    const name = model.name;
    const named = (n) => T.names[n] || n;
    let box = null;
    const done = openBox("fontDialog", T.fontTitle, (b) => {
      box = b;
      const grid = el("div", "z-grid z-font");
      const names = installedFamilies().slice();
      if (!names.includes(name)) names.unshift(name);
      f.family = listBox("family", 8, names.map((n) => [n, n]));
      f.style = listBox("style", 8, [[T.regular, 0], [T.italic, 2], [T.bold, 1], [T.boldItalic, 3]]);
      f.size = el("input");
      f.size.type = "text";
      f.size.name = "size";
      f.size.inputMode = "numeric";
      f.sizes = listBox("sizes", 7, model.sizes.map((n) => [String(n), n]));
      const sizeCol = labelled(T.size, f.size);
      // The list of sizes beside the field is named by the same label, as the field's other half.
      f.sizes.setAttribute("aria-labelledby", "z-size-label");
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
        l.appendChild(document.createTextNode(text));  // the gap is the box's margin: no space in the name
        effects.appendChild(l);
        return c;
      };
      f.strikeout = check("strikeout", T.strikeout);
      f.underline = check("underline", T.underline);
      // By their place in the program's list: the program knows what each stands for.
      f.color = listBox("color", 1, model.colors.map((c, i) => [named(c[0]), i]));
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
      f.script = listBox("script", 1, model.scripts.map((s, i) => [named(s[0]), i]));
      right.appendChild(labelled(T.script, f.script));
      grid.appendChild(right);
      b.appendChild(grid);

      b.appendChild(okCancel(() => accept(), () => done(0)));
    }, (e) => keys(e));
    const keys = dialogKeys(box, model.keys);

    f.family.value = name;
    f.style.value = String(model.style & 3);
    f.size.value = String(model.size);
    f.underline.checked = (model.style & 4) !== 0;
    f.strikeout.checked = (model.style & 8) !== 0;
    f.color.value = String(model.color);
    f.script.value = String(model.script);
    let lastGood = model.size;

    const bits = () => Number(f.style.value || 0) | (f.underline.checked ? 4 : 0) | (f.strikeout.checked ? 8 : 0);
    // The sample follows the last size that reads as a number; which sizes OK takes, the program decides.
    const update = () => {
      const typed = Number(f.size.value.trim());
      if (f.size.value.trim() !== "" && Number.isInteger(typed)) lastGood = typed;
      const px = Math.round(Math.min(Math.max(lastGood, 1), 1000) * 96 / 72);
      const b = bits();
      f.sample.style.font = fontString(f.family.value || name, px, b);
      f.sample.style.textDecoration = [b & 4 ? "underline" : "", b & 8 ? "line-through" : ""].join(" ").trim() || "none";
      const shown = model.colors[Number(f.color.value)][1];
      f.sample.style.color = hex(shown);
      f.swatch.style.background = hex(shown);
      const match = [...f.sizes.options].find((o) => o.value === f.size.value.trim());
      f.sizes.value = match ? match.value : "";
    };
    f.sizes.addEventListener("change", () => {
      if (f.sizes.value) f.size.value = f.sizes.value;
      update();
    });
    for (const n of ["family", "style", "underline", "strikeout", "color", "script"]) f[n].addEventListener("change", update);
    f.size.addEventListener("input", update);
    // The dialog stays open until the program has taken the answer (closeBox) or refused it
    // (refuseField); meanwhile another OK asks nothing more.
    let asked = false;
    const accept = () => {
      if (asked) return;
      asked = true;
      const result = [bits(), Number(f.color.value), Number(f.script.value)];
      result.name = f.family.value || name;
      result.size = f.size.value;
      Zormi.result = result;
      post(1);
    };
    refused = (field) => {
      asked = false;
      const control = box.querySelector(`[name="${field}"]`);
      control.focus();
      control.select();
    };
    update();
    box.querySelector(`[name="${model.focus}"]`).focus();
  }

  function colorDialog(model) {
    const c = {current: model.color & 0xffffff, target: 0, custom: model.custom.slice()};
    // A colour's name for a reader: the font dialog's name of that colour, else its red, green and blue.
    const colorName = (value) => {
      const known = model.names.find((n) => n[1] === value);
      if (known) return T.names[known[0]] || known[0];
      return format(T.rgb, value >> 16 & 0xff, value >> 8 & 0xff, value & 0xff);
    };
    // A swatch is named by its tooltip, which shows the name on hover too: it tells the colours apart
    // for any eye.
    const nameSwatch = (b, name) => { b.title = name; };
    // A run of swatches, named by the caption above it.
    const swatchGroup = (left, id, text) => {
      const caption = el("div", "", text);
      caption.id = id + "-label";
      const group = el("div", "z-colors");
      group.id = id;
      group.setAttribute("role", "group");
      group.setAttribute("aria-labelledby", caption.id);
      left.appendChild(caption);
      left.appendChild(group);
      return group;
    };
    let swatches = [];
    let box = null;
    const done = openBox("colorDialog", T.colorTitle, (b) => {
      box = b;
      const grid = el("div", "z-grid");
      grid.style.gridTemplateColumns = "auto auto";
      const left = el("div");
      const basic = swatchGroup(left, "z-basic", T.basic);
      model.basic.forEach((value, i) => {
        const button = el("button", "z-color");
        button.type = "button";
        button.name = "basic" + i;
        nameSwatch(button, colorName(value));
        button.style.background = hex(value);
        button.addEventListener("click", () => set(value));
        basic.appendChild(button);
        swatches.push([button, value]);
      });
      const customGrid = swatchGroup(left, "z-custom", T.customColors);
      c.slots = [];
      for (let i = 0; i < c.custom.length; ++i) {
        const button = el("button", "z-color");
        button.type = "button";
        button.name = "custom" + i;
        button.addEventListener("click", () => {
          c.target = i;
          if (c.custom[i] !== null) set(c.custom[i]);
          paintSlots();
        });
        customGrid.appendChild(button);
        c.slots.push(button);
      }
      grid.appendChild(left);

      const right = el("div");
      c.box = el("div", "z-current");
      c.box.id = "z-current";
      right.appendChild(c.box);
      const rgb = el("div", "z-rgb");
      // A whole number from 0 to the program's maximum, with a number out of range standing for the
      // nearest end (300 for 255), which the field shows once it is left; nothing usable: unchanged.
      const fieldValue = (text) => {
        const m = /^\s*([+-]?)(\d+)\s*$/.exec(text);
        return m ? (m[1] === "-" ? 0 : Math.min(Number(m[2]), model.fieldMax)) : null;
      };
      const number = (n, text, shift) => {
        const i = el("input");
        i.type = "text";
        i.inputMode = "numeric";
        i.maxLength = model.fieldDigits;
        i.name = n;
        i.id = "z-" + n;
        const l = el("label", "", text);
        l.htmlFor = i.id;
        rgb.appendChild(l);
        rgb.appendChild(i);
        i.addEventListener("input", () => {
          const v = fieldValue(i.value);
          if (v === null) return;
          c.current = (c.current & ~(0xff << shift)) | (v << shift);
          show(i);
        });
        i.addEventListener("blur", () => show(null));
        return i;
      };
      c.red = number("red", T.red, 16);
      c.green = number("green", T.green, 8);
      c.blue = number("blue", T.blue, 0);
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
      c.html.addEventListener("blur", () => show(null));
      right.appendChild(rgb);
      right.appendChild(button(T.add, "add", () => {
        c.custom[c.target] = c.current;
        c.target = (c.target + 1) % c.custom.length;
        paintSlots();
      }));
      grid.appendChild(right);
      b.appendChild(grid);
      b.appendChild(okCancel(() => {
        show(null);
        Zormi.result = [c.current, ...c.custom.map((v) => (v === null ? -1 : v))];
        done(1);
      }, () => done(0)));
    }, (e) => keys(e));
    const keys = dialogKeys(box, model.keys);
    const paintSlots = () => c.slots.forEach((b, i) => {
      b.style.background = hex(c.custom[i] === null ? 0xffffff : c.custom[i]);
      nameSwatch(b, c.custom[i] === null ? format(T.emptySlot, i + 1) : format(T.customSlot, i + 1, colorName(c.custom[i])));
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
    box.querySelector(`[name="${model.focus}"]`).focus();
  }
