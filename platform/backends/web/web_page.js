// The page's side of the browser window system (web_window_system.cpp): the
// window with its caption, menu bar and picture, the menus, dialogs and
// message boxes, as HTML. DOM events are only queued here; the program takes
// them when it fetches, so nothing calls into the program while it sleeps.
// Sizes the program gives are 96-dpi numbers, laid out as CSS pixels; the
// sizes reported to it are device pixels.
Module.kelvarinPage = (function () {
  "use strict";

  const KEY = 1, BUTTON = 2, SIZE = 3, CLOSE = 5, COMMAND = 6, BLUR = 7;
  const SIZE_RESTORED = 0, SIZE_MINIMIZED = 1;
  const IDOK = 1, IDCANCEL = 2;
  const MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2, MODIFIER_ALT = 4;

  const queue = [];
  let wake = null;
  const windows = new Map();  // handle → the window's elements and state
  const dialogs = new Map();
  const heldCodes = new Map();  // DOM code → the window its press went to
  const heldButtons = new Map();  // mouse button → the window
  let menu = null;  // the menu bar's keyboard or open state
  let messageBoxOpen = null;

  function desktop() {
    return document.getElementById("kelvarin-desktop") || document.body;
  }

  function post(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  function ratio() {
    return window.devicePixelRatio || 1;
  }

  function element(tag, className, attributes) {
    const e = document.createElement(tag);
    if (className)
      e.className = className;
    for (const name in attributes || {})
      e.setAttribute(name, attributes[name]);
    return e;
  }

  // A text with its mnemonic underlined.
  function labelled(e, text, mnemonic) {
    if (mnemonic < 0 || mnemonic >= text.length) {
      e.appendChild(document.createTextNode(text));
      return;
    }
    e.appendChild(document.createTextNode(text.slice(0, mnemonic)));
    const u = document.createElement("u");
    u.textContent = text[mnemonic];
    e.appendChild(u);
    e.appendChild(document.createTextNode(text.slice(mnemonic + 1)));
  }

  function mnemonicOf(entry) {
    return entry.mnemonic >= 0 ? entry.text[entry.mnemonic].toLowerCase() : "";
  }

  function modifiersOf(event) {
    return (event.shiftKey ? MODIFIER_SHIFT : 0) | (event.ctrlKey ? MODIFIER_CONTROL : 0) |
           (event.altKey ? MODIFIER_ALT : 0);
  }

  function iconUrl(argb, width, height) {
    const c = document.createElement("canvas");
    c.width = width;
    c.height = height;
    const g = c.getContext("2d");
    const image = g.createImageData(width, height);
    for (let i = 0; i < width * height; i++) {
      const p = argb[i];
      image.data[4 * i] = (p >>> 16) & 255;
      image.data[4 * i + 1] = (p >>> 8) & 255;
      image.data[4 * i + 2] = p & 255;
      image.data[4 * i + 3] = (p >>> 24) & 255;
    }
    g.putImageData(image, 0, 0);
    return c.toDataURL();
  }

  function devicePixels(css) {
    return Math.round(css * ratio());
  }

  function focusPicture(handle) {
    const w = windows.get(handle);
    if (w && !w.ended)
      w.canvas.focus({preventScroll: true});
  }

  function innermostDialog() {
    let last = null;
    for (const d of dialogs.values())
      last = d;
    return last;
  }

  // Keys pressed where the program takes them; their releases go to the same
  // window wherever the focus is by then.
  function postKey(handle, event, down) {
    post({kind: KEY, window: handle, a: down ? 1 : 0, b: event.repeat ? 1 : 0,
          c: modifiersOf(event), code: event.code, key: event.key});
  }

  function keyDownFor(handle, event) {
    heldCodes.set(event.code, handle);
    postKey(handle, event, true);
  }

  document.addEventListener("keyup", function (event) {
    const handle = heldCodes.get(event.code);
    if (handle === undefined)
      return;
    heldCodes.delete(event.code);
    postKey(handle, event, false);
    // Alt alone would otherwise show some browsers' own menu bar.
    if (event.key === "Alt")
      event.preventDefault();
  }, true);

  window.addEventListener("blur", function () {
    heldCodes.clear();
    heldButtons.clear();
    post({kind: BLUR, window: 0});
  });

  document.addEventListener("mouseup", function (event) {
    const handle = heldButtons.get(event.button);
    if (handle === undefined)
      return;
    heldButtons.delete(event.button);
    postButton(handle, event, false);
  }, true);

  function postButton(handle, event, pressed) {
    const w = windows.get(handle);
    if (!w)
      return;
    const box = w.canvas.getBoundingClientRect();
    const which = event.button === 0 ? 0 : event.button === 2 ? 1 : 2;
    post({kind: BUTTON, window: handle, a: which, b: pressed ? 1 : 0,
          c: devicePixels(event.clientX - box.left), d: devicePixels(event.clientY - box.top),
          e: modifiersOf(event)});
  }

  // ---- the window

  function sizesOf(w) {
    const outer = w.root.getBoundingClientRect();
    const client = w.client.getBoundingClientRect();
    return [devicePixels(client.width), devicePixels(client.height),
            devicePixels(outer.width), devicePixels(outer.height)];
  }

  function reportSize(w, byUser) {
    const s = sizesOf(w);
    if (w.canvas.width !== s[0] || w.canvas.height !== s[1]) {
      w.canvas.width = s[0];
      w.canvas.height = s[1];
    }
    if (document.hidden)
      return;
    post({kind: SIZE, window: w.handle, a: s[0], b: s[1], c: s[2], d: s[3], e: byUser ? 1 : 0,
          f: SIZE_RESTORED});
  }

  function addGrip(w, edge) {
    const grip = element("div", "kv-grip kv-grip-" + edge, {"aria-hidden": "true"});
    grip.addEventListener("pointerdown", function (event) {
      if (w.disabled || event.button !== 0)
        return;
      event.preventDefault();
      grip.setPointerCapture(event.pointerId);
      const box = w.root.getBoundingClientRect();
      w.drag = {x: event.clientX, y: event.clientY, width: box.width, height: box.height};
    });
    grip.addEventListener("pointermove", function (event) {
      if (!w.drag)
        return;
      if (edge !== "s")
        w.root.style.width = Math.max(w.minWidth, w.drag.width + event.clientX - w.drag.x) + "px";
      if (edge !== "e")
        w.root.style.height = Math.max(w.minHeight, w.drag.height + event.clientY - w.drag.y) + "px";
    });
    const end = function () {
      w.drag = null;
    };
    grip.addEventListener("pointerup", end);
    grip.addEventListener("pointercancel", end);
    w.root.appendChild(grip);
  }

  // The program's sizes are device pixels at the ratio it started with
  // (`scale`); the page lays the window out in CSS pixels.
  function createWindow(handle, title, menuBar, outerWidth, outerHeight, minWidth, minHeight,
                        scale) {
    outerWidth = Math.round(outerWidth / scale);
    outerHeight = Math.round(outerHeight / scale);
    minWidth = Math.round(minWidth / scale);
    minHeight = Math.round(minHeight / scale);
    const root = element("div", "kv-window", {"aria-label": title, role: "group"});
    root.style.width = outerWidth + "px";
    root.style.height = outerHeight + "px";
    root.style.minWidth = minWidth + "px";
    root.style.minHeight = minHeight + "px";
    // Laid out while not yet shown, so that its first client size is the
    // one it will show.
    root.classList.add("kv-unshown");

    const caption = element("div", "kv-caption");
    const icon = element("img", "kv-icon", {alt: ""});
    icon.hidden = true;
    const name = element("span", "kv-title");
    name.textContent = title;
    const close = element("button", "kv-close", {"aria-label": "Close", tabindex: "-1"});
    close.textContent = "\u2715";
    caption.append(icon, name, close);

    const bar = element("div", "kv-menubar", {role: "menubar", "aria-label": title});
    const client = element("div", "kv-client");
    const canvas = element("canvas", "kv-picture",
                           {id: "kelvarin-picture-" + handle, role: "img", tabindex: "0",
                            "aria-label": title, "aria-description": "Still"});
    client.appendChild(canvas);
    root.append(caption, bar, client);

    const w = {handle, root, caption, icon, bar, client, canvas, title, menuBar, titles: [],
               minWidth, minHeight, disabled: false, ended: false, drag: null};
    windows.set(handle, w);
    for (const edge of ["e", "s", "se"])
      addGrip(w, edge);
    buildMenuBar(w);

    close.addEventListener("click", function () {
      if (!w.disabled)
        post({kind: CLOSE, window: handle});
    });
    canvas.addEventListener("keydown", function (event) {
      if (menu || w.disabled)
        return;
      keyDownFor(handle, event);
      // Every key is the program's, but Tab, which leaves the picture as in
      // any page.
      if (event.key !== "Tab")
        event.preventDefault();
    });
    canvas.addEventListener("mousedown", function (event) {
      if (w.disabled)
        return;
      canvas.focus({preventScroll: true});
      event.preventDefault();
      if (!heldButtons.has(event.button)) {
        heldButtons.set(event.button, handle);
        postButton(handle, event, true);
      }
    });
    canvas.addEventListener("contextmenu", function (event) {
      event.preventDefault();
    });
    // The program made its textures and lists once, in the context now gone:
    // the page says so rather than show a picture without them.
    canvas.addEventListener("webglcontextlost", function () {
      say("The browser took the picture's WebGL context away (its graphics device was lost " +
          "or reclaimed), so the picture cannot be drawn any more. Reload the page to get it back.");
    });

    desktop().appendChild(root);
    new ResizeObserver(function () {
      reportSize(w, w.drag !== null);
    }).observe(client);
    const first = sizesOf(w);
    canvas.width = first[0];
    canvas.height = first[1];
  }

  document.addEventListener("visibilitychange", function () {
    for (const w of windows.values()) {
      if (w.ended || w.root.classList.contains("kv-unshown"))
        continue;
      if (document.hidden)
        post({kind: SIZE, window: w.handle, a: 0, b: 0, c: 0, d: 0, e: 0, f: SIZE_MINIMIZED});
      else
        reportSize(w, false);
    }
  });

  // A new device pixel ratio (the browser's zoom, another screen) leaves the
  // CSS sizes as they were but not the pixels behind them. Browsers tell of
  // it by a media query's change or by a resize of the page.
  let knownRatio = ratio();
  function pixelRatioMayHaveChanged() {
    if (ratio() === knownRatio)
      return;
    knownRatio = ratio();
    for (const w of windows.values()) {
      if (!w.ended && !w.root.classList.contains("kv-unshown"))
        reportSize(w, false);
    }
    watchPixelRatio();
  }
  function watchPixelRatio() {
    matchMedia(`(resolution: ${knownRatio}dppx)`)
        .addEventListener("change", pixelRatioMayHaveChanged, {once: true});
  }
  watchPixelRatio();
  window.addEventListener("resize", pixelRatioMayHaveChanged);

  function setIcon(handle, argb, width, height) {
    const w = windows.get(handle);
    if (!w)
      return;
    const url = iconUrl(argb, width, height);
    w.icon.src = url;
    w.icon.hidden = false;
    const link = document.querySelector("link[rel=icon]") || element("link", "", {rel: "icon"});
    link.href = url;
    document.head.appendChild(link);
  }

  function showWindow(handle, shown) {
    const w = windows.get(handle);
    if (!w)
      return;
    const wasHidden = w.root.classList.contains("kv-unshown");
    w.root.classList.toggle("kv-unshown", !shown);
    if (shown && wasHidden)
      focusPicture(handle);
  }

  function destroyWindow(handle) {
    const w = windows.get(handle) || dialogs.get(handle);
    if (!w)
      return;
    if (menu && menu.window === w)
      closeMenus(false);
    w.ended = true;
    windows.delete(handle);
    dialogs.delete(handle);
    w.root.remove();
    if (w.overlay) {
      w.overlay.remove();
      releaseOwner(w);
    }
  }

  function laidOutSize(handle) {
    const w = windows.get(handle) || dialogs.get(handle);
    return w ? sizesOf(w) : [0, 0, 0, 0];
  }

  function canvasSize(handle) {
    const w = windows.get(handle);
    return w ? [w.canvas.width, w.canvas.height] : null;
  }

  function describePicture(handle, text, moving) {
    const w = windows.get(handle);
    if (!w)
      return;
    w.canvas.setAttribute("aria-label", text || w.title);
    w.canvas.setAttribute("aria-description", moving ? "Moving" : "Still");
  }

  function activateWindow(handle) {
    if (!innermostDialog())
      focusPicture(handle);
  }

  // ---- menus

  function buildMenuBar(w) {
    let gap = false;
    w.menuBar.forEach(function (entry, index) {
      if (entry.right && !gap) {
        w.bar.appendChild(element("div", "kv-menubar-gap", {"aria-hidden": "true"}));
        gap = true;
      }
      const title = element("div", "kv-menu-title",
                            {role: "menuitem", tabindex: "-1", "aria-keyshortcuts": entry.shortcut});
      if (entry.items) {
        title.setAttribute("aria-haspopup", "menu");
        title.setAttribute("aria-expanded", "false");
      }
      labelled(title, entry.text, entry.mnemonic);
      title.addEventListener("mousedown", function (event) {
        event.preventDefault();
        if (w.disabled)
          return;
        if (menu && menu.open && menu.title === index)
          closeMenus(true);
        else
          openTitle(w, index, false);
      });
      title.addEventListener("mouseenter", function () {
        if (menu && menu.window === w && menu.open && menu.title !== index)
          openTitle(w, index, false);
      });
      w.bar.appendChild(title);
      w.titles.push(title);
    });
  }

  function startMenus(w) {
    if (!menu) {
      menu = {window: w, title: 0, open: false, stack: []};
      document.addEventListener("keydown", menuKey, true);
      document.addEventListener("mousedown", menuOutside, true);
    }
    return menu;
  }

  function highlightTitle(index) {
    menu.window.titles.forEach(function (t, i) {
      t.classList.toggle("kv-lit", i === index);
      if (t.hasAttribute("aria-expanded"))
        t.setAttribute("aria-expanded", String(i === index && menu.open));
    });
    menu.title = index;
  }

  function closePopups(depth) {
    while (menu.stack.length > depth) {
      const level = menu.stack.pop();
      level.element.remove();
      if (level.opener) {
        level.opener.setAttribute("aria-expanded", "false");
        level.opener.classList.remove("kv-open");
      }
    }
  }

  function closeMenus(refocus) {
    if (!menu)
      return;
    const w = menu.window;
    closePopups(0);
    menu.open = false;
    w.titles.forEach(function (t) {
      t.classList.remove("kv-lit");
      if (t.hasAttribute("aria-expanded"))
        t.setAttribute("aria-expanded", "false");
    });
    document.removeEventListener("keydown", menuKey, true);
    document.removeEventListener("mousedown", menuOutside, true);
    menu = null;
    if (refocus)
      focusPicture(w.handle);
  }

  function enabledIndexes(items) {
    const out = [];
    items.forEach(function (item, i) {
      if (!item.separator)
        out.push(i);
    });
    return out;
  }

  function selectItem(level, index) {
    level.selected = index;
    level.rows.forEach(function (row, i) {
      if (row)
        row.classList.toggle("kv-lit", i === index);
    });
    if (index >= 0 && level.rows[index])
      level.rows[index].focus({preventScroll: true});
    else
      level.element.focus({preventScroll: true});
  }

  function openPopup(w, items, anchor, label, opener, selectFirst) {
    const popup = element("div", "kv-menu", {role: "menu", "aria-label": label, tabindex: "-1"});
    const level = {element: popup, items, rows: [], selected: -1, opener};
    const depth = menu.stack.length;
    items.forEach(function (item, i) {
      if (item.separator) {
        popup.appendChild(element("div", "kv-separator", {role: "separator"}));
        level.rows.push(null);
        return;
      }
      const row = element("div", "kv-item", {role: "menuitem", tabindex: "-1"});
      if (item.shortcut)
        row.setAttribute("aria-keyshortcuts", item.shortcut);
      if (!item.enabled)
        row.setAttribute("aria-disabled", "true");
      if (item.items) {
        row.setAttribute("aria-haspopup", "menu");
        row.setAttribute("aria-expanded", "false");
      }
      const text = element("span", "kv-item-text");
      labelled(text, item.text, item.mnemonic);
      row.appendChild(text);
      if (item.items)
        row.appendChild(element("span", "kv-arrow", {"aria-hidden": "true"}));
      row.addEventListener("mouseenter", function () {
        closePopups(depth + 1);
        selectItem(level, i);
        if (item.items)
          openSubmenu(w, level, i, false);
      });
      row.addEventListener("mousedown", function (event) {
        event.preventDefault();
      });
      row.addEventListener("click", function () {
        choose(w, level, i, false);
      });
      popup.appendChild(row);
      level.rows.push(row);
    });
    const box = anchor.getBoundingClientRect();
    const place = desktop().getBoundingClientRect();
    popup.style.left = (opener ? box.right - 2 : box.left) - place.left + "px";
    popup.style.top = (opener ? box.top - 3 : box.bottom) - place.top + "px";
    desktop().appendChild(popup);
    menu.stack.push(level);
    if (opener) {
      opener.setAttribute("aria-expanded", "true");
      opener.classList.add("kv-open");
    }
    const first = enabledIndexes(items);
    selectItem(level, selectFirst && first.length ? first[0] : -1);
    return level;
  }

  function openSubmenu(w, level, index, selectFirst) {
    const item = level.items[index];
    closePopups(menu.stack.indexOf(level) + 1);
    return openPopup(w, item.items, level.rows[index], item.text, level.rows[index], selectFirst);
  }

  function openTitle(w, index, byKeys) {
    startMenus(w);
    closePopups(0);
    const entry = w.menuBar[index];
    menu.open = !!entry.items;
    highlightTitle(index);
    if (entry.items)
      openPopup(w, entry.items, w.titles[index], entry.text, null, byKeys);
    else
      w.titles[index].focus({preventScroll: true});
  }

  function choose(w, level, index, byKeys) {
    const item = level.items[index];
    if (!item || item.separator || !item.enabled)
      return;
    if (item.items) {
      openSubmenu(w, level, index, byKeys);
      return;
    }
    closeMenus(true);
    post({kind: COMMAND, window: w.handle, a: item.id});
  }

  function chooseTitle(w, index) {
    const entry = w.menuBar[index];
    if (entry.items) {
      openTitle(w, index, true);
    } else {
      closeMenus(true);
      post({kind: COMMAND, window: w.handle, a: entry.id});
    }
  }

  function moveSelection(level, step) {
    const indexes = enabledIndexes(level.items);
    if (!indexes.length)
      return;
    let at = indexes.indexOf(level.selected);
    at = at < 0 ? (step > 0 ? 0 : indexes.length - 1)
                : (at + step + indexes.length) % indexes.length;
    selectItem(level, indexes[at]);
  }

  function menuKey(event) {
    const w = menu.window;
    const n = w.titles.length;
    const level = menu.stack[menu.stack.length - 1];
    switch (event.key) {
    case "Escape":
      if (menu.stack.length > 1) {
        closePopups(menu.stack.length - 1);
        const parent = menu.stack[menu.stack.length - 1];
        selectItem(parent, parent.selected);
      } else if (menu.open) {
        closePopups(0);
        menu.open = false;
        highlightTitle(menu.title);
        w.titles[menu.title].focus({preventScroll: true});
      } else {
        closeMenus(true);
      }
      break;
    case "ArrowLeft":
      if (menu.stack.length > 1) {
        closePopups(menu.stack.length - 1);
        const parent = menu.stack[menu.stack.length - 1];
        selectItem(parent, parent.selected);
      } else if (menu.open) {
        openTitle(w, (menu.title + n - 1) % n, true);
      } else {
        highlightTitle((menu.title + n - 1) % n);
        w.titles[menu.title].focus({preventScroll: true});
      }
      break;
    case "ArrowRight":
      if (level && level.selected >= 0 && level.items[level.selected].items) {
        openSubmenu(w, level, level.selected, true);
      } else if (menu.open) {
        openTitle(w, (menu.title + 1) % n, true);
      } else {
        highlightTitle((menu.title + 1) % n);
        w.titles[menu.title].focus({preventScroll: true});
      }
      break;
    case "ArrowDown":
    case "ArrowUp":
      if (!level)
        chooseTitle(w, menu.title);
      else
        moveSelection(level, event.key === "ArrowDown" ? 1 : -1);
      break;
    case "Enter":
      if (!level)
        chooseTitle(w, menu.title);
      else if (level.selected >= 0)
        choose(w, level, level.selected, true);
      break;
    case "F10":
    case "Alt":
      closeMenus(true);
      break;
    case "Tab":
    case "Shift":
    case "Control":
      break;
    default: {
      const letter = event.key.length === 1 ? event.key.toLowerCase() : "";
      if (!letter)
        break;
      if (!level) {
        const index = w.menuBar.findIndex(function (e) { return mnemonicOf(e) === letter; });
        if (index >= 0)
          chooseTitle(w, index);
        else
          beep();
      } else {
        const index = level.items.findIndex(function (item) {
          return !item.separator && mnemonicOf(item) === letter;
        });
        if (index >= 0)
          choose(w, level, index, true);
        else
          beep();
      }
    }
    }
    // The open menus take every key, as Win32's menu loop does.
    event.preventDefault();
    event.stopPropagation();
  }

  function menuOutside(event) {
    if (!menu)
      return;
    const inside = menu.stack.some(function (l) { return l.element.contains(event.target); }) ||
                   menu.window.bar.contains(event.target);
    if (!inside)
      closeMenus(false);
  }

  function openMenu(handle, index) {
    const w = windows.get(handle);
    if (!w || !w.titles.length)
      return;
    if (index < 0) {
      startMenus(w);
      closePopups(0);
      menu.open = false;
      highlightTitle(0);
      w.titles[0].focus({preventScroll: true});
    } else if (index < w.titles.length) {
      openTitle(w, index, true);
    }
  }

  // ---- dialogs and message boxes

  // A modal box over its owner, which takes no input meanwhile.
  function modalFrame(ownerHandle, caption, labelId) {
    const owner = windows.get(ownerHandle);
    const overlay = element("div", "kv-overlay", {"aria-hidden": "true"});
    const root = element("div", "kv-window kv-dialog",
                         {role: "dialog", "aria-modal": "true", "aria-labelledby": labelId});
    const bar = element("div", "kv-caption");
    const name = element("span", "kv-title", {id: labelId});
    name.textContent = caption;
    const close = element("button", "kv-close", {"aria-label": "Close", tabindex: "-1"});
    close.textContent = "\u2715";
    bar.append(name, close);
    const client = element("div", "kv-client kv-dialog-client");
    root.append(bar, client);
    if (owner) {
      owner.disabled = true;
      owner.root.inert = true;
    }
    desktop().append(overlay, root);
    return {owner, overlay, root, client, close};
  }

  function releaseOwner(frame) {
    if (frame.owner && !innermostDialog() && !messageBoxOpen) {
      frame.owner.disabled = false;
      frame.owner.root.inert = false;
    }
  }

  function placeOver(frame, x, y) {
    const place = desktop().getBoundingClientRect();
    const anchor = frame.owner ? frame.owner.client.getBoundingClientRect() : place;
    frame.root.style.left = anchor.left - place.left + x + "px";
    frame.root.style.top = anchor.top - place.top + y + "px";
  }

  function createDialog(handle, ownerHandle, description) {
    const frame = modalFrame(ownerHandle, description.caption, "kelvarin-dialog-" + handle);
    const d = {handle, root: frame.root, client: frame.client, overlay: frame.overlay,
               owner: frame.owner, icons: [], buttons: [], ended: false};
    frame.client.style.width = description.width + "px";
    frame.client.style.height = description.height + "px";
    const texts = [];
    description.controls.forEach(function (control, index) {
      let e;
      if (control.kind === "icon") {
        e = element("img", "kv-control kv-dialog-icon", {alt: ""});
        d.icons[index] = e;
      } else if (control.kind === "button") {
        e = element("button", "kv-control kv-button" + (control.default ? " kv-default" : ""));
        e.textContent = control.text;
        e.addEventListener("click", function () {
          post({kind: COMMAND, window: handle, a: control.id});
        });
        d.buttons.push(e);
      } else {
        e = element("div", "kv-control kv-text" + (control.sunken ? " kv-sunken" : ""),
                    {id: "kelvarin-dialog-" + handle + "-text-" + index});
        e.textContent = control.text;
        texts.push(e.id);
      }
      e.style.left = control.x + "px";
      e.style.top = control.y + "px";
      e.style.width = control.width + "px";
      e.style.height = control.height + "px";
      frame.client.appendChild(e);
    });
    if (texts.length)
      frame.root.setAttribute("aria-describedby", texts.join(" "));
    frame.close.addEventListener("click", function () {
      post({kind: CLOSE, window: handle});
    });
    frame.root.addEventListener("keydown", function (event) {
      keyDownFor(handle, event);
      // Space is the focused button's own: it clicks it, as on the desktop.
      // Tab moves among the dialog's buttons and never leaves the dialog.
      if (event.key === "Tab")
        cycleFocus(d.buttons, event);
      else if (event.key !== " ")
        event.preventDefault();
    });
    dialogs.set(handle, d);
    placeOver(frame, description.x, description.y);
    const focus = d.buttons.find(function (b) { return b.classList.contains("kv-default"); }) ||
                  d.buttons[0] || frame.root;
    if (focus === frame.root)
      frame.root.tabIndex = -1;
    focus.focus({preventScroll: true});
  }

  function cycleFocus(buttons, event) {
    event.preventDefault();
    if (!buttons.length)
      return;
    const at = buttons.indexOf(document.activeElement);
    const step = event.shiftKey ? buttons.length - 1 : 1;
    buttons[at < 0 ? 0 : (at + step) % buttons.length].focus({preventScroll: true});
  }

  function setDialogIcon(handle, control, argb, width, height) {
    const d = dialogs.get(handle);
    if (d && d.icons[control])
      d.icons[control].src = iconUrl(argb, width, height);
  }

  function messageBox(ownerHandle, text, caption, reason, okCancel) {
    return new Promise(function (resolve) {
      const frame = modalFrame(ownerHandle, caption, "kelvarin-message-box");
      messageBoxOpen = frame;
      frame.root.classList.add("kv-message-box");
      const words = element("p", "kv-message", {id: "kelvarin-message-box-text"});
      words.textContent = text;
      frame.root.setAttribute("aria-describedby", words.id);
      frame.client.appendChild(words);
      if (reason) {
        const why = element("p", "kv-message kv-reason", {id: "kelvarin-message-box-reason"});
        why.textContent = reason;
        frame.client.appendChild(why);
        frame.root.setAttribute("aria-describedby", words.id + " " + why.id);
      }
      const row = element("div", "kv-buttons");
      const ok = element("button", "kv-button kv-default");
      ok.textContent = "OK";
      row.appendChild(ok);
      let cancel = null;
      if (okCancel) {
        cancel = element("button", "kv-button");
        cancel.textContent = "Cancel";
        row.appendChild(cancel);
      }
      frame.client.appendChild(row);
      const end = function (result) {
        frame.root.remove();
        frame.overlay.remove();
        messageBoxOpen = null;
        releaseOwner(frame);
        if (frame.owner)
          focusPicture(frame.owner.handle);
        resolve(result);
      };
      const refusal = okCancel ? IDCANCEL : IDOK;
      ok.addEventListener("click", function () { end(IDOK); });
      if (cancel)
        cancel.addEventListener("click", function () { end(IDCANCEL); });
      frame.close.addEventListener("click", function () { end(refusal); });
      frame.root.addEventListener("keydown", function (event) {
        if (event.key === "Tab") {
          cycleFocus(cancel ? [ok, cancel] : [ok], event);
        } else if (event.key === "Enter") {
          event.preventDefault();
          end(document.activeElement === cancel ? IDCANCEL : IDOK);
        } else if (event.key === "Escape") {
          event.preventDefault();
          end(refusal);
        }
      });
      // Over its owner's client area, or over the window when it has none.
      if (!frame.owner)
        frame.owner = windows.values().next().value || null;
      placeOver(frame, 0, 0);
      if (frame.owner) {
        const owner = frame.owner.client.getBoundingClientRect();
        const box = frame.root.getBoundingClientRect();
        placeOver(frame, Math.max(0, (owner.width - box.width) / 2),
                  Math.max(0, (owner.height - box.height) / 3));
      }
      ok.focus({preventScroll: true});
    });
  }

  // ---- the page

  function say(words) {
    const status = document.getElementById("kelvarin-status");
    if (status)
      status.textContent = words;
  }

  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      gain.gain.value = 0.05;
      tone.frequency.value = 800;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch (e) {
      // A page may have no sound; the refusal is harmless unheard.
    }
  }

  let ended = false;
  function programEnded(code) {
    if (ended)
      return;
    ended = true;
    closeMenus(false);
    document.body.classList.add("kv-ended");
    say("Kelvarin has ended" + (code ? " with exit code " + code : "") +
        ". Reload the page to start it again.");
  }

  function takeEvent() {
    return queue.shift();
  }

  function eventArrived() {
    if (queue.length)
      return Promise.resolve();
    return new Promise(function (resolve) { wake = resolve; });
  }

  // Each presented frame is counted where the page's tests can read it.
  window.kelvarinFrames = 0;
  function nextFrame() {
    window.kelvarinFrames++;
    return new Promise(function (resolve) { requestAnimationFrame(function () { resolve(); }); });
  }

  return {createWindow, setIcon, showWindow, destroyWindow, laidOutSize, canvasSize,
          describePicture, activateWindow, openMenu, createDialog, setDialogIcon, messageBox,
          beep, programEnded, takeEvent, eventArrived, nextFrame, say};
})();

// The program may also end through exit(), as after its message that the
// picture cannot be drawn; with the program resumed from a wait, its end
// arrives as the ExitStatus that leaves the resumed call.
Module.onExit = function (code) {
  Module.kelvarinPage.programEnded(code);
};
window.addEventListener("unhandledrejection", function (event) {
  if (event.reason instanceof ExitStatus) {
    event.preventDefault();
    Module.kelvarinPage.programEnded(event.reason.status);
  }
});
window.addEventListener("error", function (event) {
  if (event.error instanceof ExitStatus) {
    event.preventDefault();
    Module.kelvarinPage.programEnded(event.error.status);
  }
});
Module.print = function (text) {
  console.log(text);
};
Module.printErr = function (text) {
  console.warn(text);
};
