// The popup menu: built once from the C++ layer's description, shown over the page with its
// submenus, the pointer and the keys.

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

  // A shortcut's text as aria-keyshortcuts names its keys ("Ctrl+Esc": "Control+Escape").
  const KEY_NAMES = {Ctrl: "Control", Esc: "Escape"};
  const keyShortcuts = (text) => text.split("+").map((k) => KEY_NAMES[k] || k).join("+");

  function buildMenu(description) {
    iconUrls = description.images.map((svg) =>
      svg === null ? null : URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"})));
    menu = {items: description.items, iconSize: description.iconSize || 20};
  }

  // The focus is on the menu while it is open, on its item when one is chosen, so that a screen
  // reader follows it; the shortcuts and the submenus' arrows are shown, not read.
  function showMenu(x, y) {
    // Within the board's region, whose part it is.
    openLayer("z-layer", document.getElementById("board"));
    layer.id = "menuLayer";
    layer.lang = "ru";  // the program's own texts
    const panels = [];
    const close = (choice) => {
      removeEventListener("resize", keepInside);
      closeLayer(menuKeys, choice);
    };
    const openPanel = (items, px, py, level, opener) => {
      while (panels.length > level) panels.pop().node.remove();
      const node = el("div", "z-menu");
      node.setAttribute("role", "menu");
      node.tabIndex = -1;
      if (opener) node.setAttribute("aria-labelledby", opener.id);
      const panel = {node, items, rows: [], active: -1};
      items.forEach((item, i) => {
        if (item.line) {
          const line = el("div", "z-line");
          line.setAttribute("role", "separator");
          node.appendChild(line);
          panel.rows.push(null);
          return;
        }
        const row = el("div", "z-item");
        row.setAttribute("role", "menuitem");
        row.tabIndex = -1;
        row.id = "z-item-" + level + "-" + i;
        row.dataset.name = item.n;
        const icon = el("img", "z-icon");
        icon.alt = "";
        icon.width = icon.height = menu.iconSize;
        // The image list's size at the default text size of 16px: the icon grows with its row.
        icon.style.width = icon.style.height = menu.iconSize / 16 + "rem";
        if (item.i >= 0 && iconUrls[item.i]) icon.src = iconUrls[item.i];
        else icon.style.visibility = "hidden";
        row.appendChild(icon);
        row.appendChild(captionNode(item.c));
        let mark = null;
        if (item.s) {
          mark = el("span", "z-arrow", "▸");
          row.setAttribute("aria-haspopup", "menu");
          row.setAttribute("aria-expanded", "false");
        } else if (item.k) {
          mark = el("span", "z-key", item.k);
          row.setAttribute("aria-keyshortcuts", keyShortcuts(item.k));
        }
        if (mark) {
          mark.setAttribute("aria-hidden", "true");
          row.appendChild(mark);
        }
        row.addEventListener("pointerenter", () => select(panel, level, i, !!item.s));
        row.addEventListener("click", (e) => {
          e.stopPropagation();
          activate(panel, level, i);
        });
        node.appendChild(row);
        panel.rows.push(row);
      });
      layer.appendChild(node);
      panels.push(panel);
      place(level, px, py, opener);
      return panel;
    };
    const moveTo = (node, left, top) => {
      node.style.left = Math.max(0, Math.min(left, innerWidth - node.offsetWidth)) + "px";
      node.style.top = Math.max(0, Math.min(top, innerHeight - node.offsetHeight)) + "px";
    };
    // Inside the page: a menu that would leave it on the right or below goes the other way. A
    // submenu with room on neither side of its parent goes to the right edge and pushes its parent
    // left beside it, so that the two never cover each other where the page is wide enough for both.
    // Where it is not (large text in a narrow window), the submenu goes below the item that opened
    // it, which stays in sight.
    const place = (level, px, py, opener) => {
      const node = panels[level].node;
      const w = node.offsetWidth;
      if (level === 0) return moveTo(node, px + w > innerWidth ? innerWidth - w : px, py);
      const parent = panels[level - 1].node;
      const pl = parent.offsetLeft, pw = parent.offsetWidth;
      if (pw + w - 2 > innerWidth) return moveTo(node, innerWidth - w, Math.round(opener.getBoundingClientRect().bottom));
      let left = px;
      if (left + w > innerWidth) left = pl - w + 2;
      if (left < 0) {
        left = innerWidth - w;
        moveTo(parent, left - pw + 2, parent.offsetTop);
      }
      moveTo(node, left, py);
    };
    // A window that shrinks keeps the open menus inside it.
    const keepInside = () => panels.forEach((p) => moveTo(p.node, p.node.offsetLeft, p.node.offsetTop));
    addEventListener("resize", keepInside);
    // Closes the submenus below that level, and its chosen item (or the menu) has the focus again.
    const closeBelow = (level) => {
      while (panels.length > level + 1) panels.pop().node.remove();
      const panel = panels[level];
      panel.rows.forEach((r, k) => {
        if (!r) return;
        r.classList.toggle("z-active", k === panel.active);
        if (r.hasAttribute("aria-expanded")) r.setAttribute("aria-expanded", "false");
      });
      (panel.active >= 0 ? panel.rows[panel.active] : panel.node).focus({preventScroll: true});
    };
    const select = (panel, level, i, openSub) => {
      panel.active = i;
      closeBelow(level);
      const item = panel.items[i];
      if (openSub && item && item.s) {
        const row = panel.rows[i];
        const r = row.getBoundingClientRect();
        openPanel(item.s, Math.round(r.right) - 2, Math.round(r.top) - 4, level + 1, row);
        row.setAttribute("aria-expanded", "true");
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
          if (level > 0) closeBelow(level - 1);
          break;
        case "Escape":
          if (level > 0) closeBelow(level - 1);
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
    // A press beside the menu closes it and takes nothing else: the focus stays where it goes back.
    layer.addEventListener("pointerdown", (e) => {
      if (e.target !== layer) return;
      e.preventDefault();
      close(0);
    });
    layer.addEventListener("contextmenu", (e) => e.preventDefault());
    document.addEventListener("keydown", menuKeys, true);
    openPanel(menu.items, x, y, 0, null).node.focus({preventScroll: true});
  }
