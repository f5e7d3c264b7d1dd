// The page's tests' kit: the built site served on the loopback to Debian's
// chromium (tests/support/browser), one page per test with its errors
// collected, and what the page shows of the program.
"use strict";

const fs = require("fs");
const path = require("path");
const {launchChromium} = require("../support/browser/chromium.cjs");
const {serveFolder} = require("../support/browser/static_server.cjs");

// The built site: the test's argument, else the page web.sh builds.
function siteFolder() {
  const site = process.env.KELVARIN_WEB_SITE ||
               path.join(__dirname, "..", "..", "build-web", "site");
  if (!fs.existsSync(path.join(site, "index.html")))
    throw new Error(`no page in ${site}: build it with ./scripts/web.sh --no-serve`);
  return site;
}

// A browser of its own and the site served to it; `options.args` adds
// chromium flags, `options.viewport` sizes every page. The session's close()
// ends both and removes the browser's profile, also after a failure.
async function open(options) {
  options = options || {};
  const server = await serveFolder(siteFolder());
  let chromium;
  try {
    chromium = await launchChromium({args: options.args});
  } catch (e) {
    await server.close();
    throw e;
  }
  const session = {browser: chromium.browser, server, errors: []};
  session.newPage = async function () {
    const page = await chromium.browser.newPage();
    page.on("pageerror", (e) => session.errors.push(`page error: ${e.message}`));
    // WebGL reports a call it refuses as a warning: one is a fault too.
    page.on("console", (m) => {
      if (m.type() === "error" || /^WebGL: |GL_INVALID/.test(m.text()))
        session.errors.push(`console ${m.type()}: ${m.text()}`);
    });
    page.on("requestfailed", (r) => session.errors.push(`request failed: ${r.url()}`));
    await page.setViewport(options.viewport || {width: 800, height: 700, deviceScaleFactor: 1});
    await page.goto(server.url, {waitUntil: "load"});
    return page;
  };
  session.close = async function () {
    try {
      await chromium.close();
    } finally {
      await server.close();
    }
  };
  return session;
}

// Each molecule's group in the Molecule menu, its name, and the keys that
// choose it once the Molecule menu is open: its group's mnemonic, then its
// own, or the arrows and Enter for the two that have none.
const kMolecules = [
  ["Fatty Acids", "Linoleic Acid", ["KeyF", "KeyL"]],
  ["Fatty Acids", "Oleic Acid", ["KeyF", "KeyO"]],
  ["Fatty Acids", "Palmitic Acid", ["KeyF", "KeyP"]],
  ["Glycerides", "Triglyceride", ["KeyG", "Enter"]],
  ["Phospholipids", "Phosphatidyl Choline Phospholipid", ["KeyP", "KeyC"]],
  ["Phospholipids", "Phosphatidyl Ethanolamine Phospholipid", ["KeyP", "KeyE"]],
  ["Steroids", "Cholesterol", ["KeyS", "KeyC"]],
  ["Steroids", "Aldosterone", ["KeyS", "ArrowDown", "Enter"]],
  ["Vitamins", "Vitamin C", ["KeyV", "KeyC"]],
  ["Vitamins", "Vitamin E", ["KeyV", "KeyE"]],
  ["Other", "Hyaluronic Acid", ["KeyO", "KeyH"]],
  ["Other", "Sucrose", ["KeyO", "KeyS"]],
  ["Other", "Urea", ["KeyO", "KeyU"]],
  ["Other", "Water", ["KeyO", "KeyW"]],
];

// Polls `predicate` in the page until it holds or `seconds` have passed.
async function waitInPage(page, predicate, what, seconds, argument) {
  try {
    await page.waitForFunction(predicate, {timeout: (seconds || 30) * 1000, polling: 50}, argument);
  } catch (e) {
    throw new Error(`waited in vain for ${what}`);
  }
}

// The page is up: its window shown and its first frame presented.
async function started(page) {
  await waitInPage(page, () => {
    const c = document.querySelector(".kv-picture");
    return c && !c.closest(".kv-window").classList.contains("kv-unshown") &&
           window.kelvarinFrames > 0;
  }, "the window and its first frame", 60);
}

// What the page shows of the program, read from its DOM.
async function picture(page) {
  return page.evaluate(() => {
    const c = document.querySelector(".kv-picture");
    return c && {label: c.getAttribute("aria-label"), description: c.getAttribute("aria-description"),
                 width: c.width, height: c.height, frames: window.kelvarinFrames,
                 focused: document.activeElement === c};
  });
}

async function waitForPicture(page, label, description) {
  await waitInPage(page, (want) => {
    const c = document.querySelector(".kv-picture");
    return c && (want.label === null || c.getAttribute("aria-label") === want.label) &&
           (want.description === null || c.getAttribute("aria-description") === want.description);
  }, `the picture described as ${label} / ${description}`, 30, {label, description});
}

// The menus open now, outermost first, each as its label and its lit item.
async function openMenus(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll(".kv-menu")).map((m) => ({
    label: m.getAttribute("aria-label"),
    lit: (m.querySelector(".kv-item.kv-lit .kv-item-text") || {}).textContent || null,
  })));
}

async function litTitle(page) {
  return page.evaluate(() => {
    const t = document.querySelector(".kv-menu-title.kv-lit");
    return t ? t.textContent : null;
  });
}

// Alt held with one key, as a person types Alt+M.
async function altKey(page, code) {
  await page.keyboard.down("Alt");
  await page.keyboard.press(code);
  await page.keyboard.up("Alt");
}

// The keys the program takes reach it through its queue; a menu it opens
// for them takes the keys that follow once it is open, as a person sees it.
async function openMenuByKeys(page, keys) {
  if (keys === "F10" || keys === "Alt")
    await page.keyboard.press(keys);
  else
    await altKey(page, keys);
  await waitInPage(page, () => document.querySelector(".kv-menu, .kv-menu-title.kv-lit"),
                   `a menu opened by ${keys}`);
}

// Clicks a title, then each item along the path, as a person does.
async function chooseByMouse(page, path) {
  await page.click(`xpath///div[@role="menubar"]/div[@role="menuitem"][normalize-space()="${path[0]}"]`);
  for (const name of path.slice(1)) {
    const item = `xpath///div[@role="menu"]/div[@role="menuitem"][normalize-space()="${name}"]`;
    await page.waitForSelector(item, {visible: true, timeout: 10000});
    const handle = await page.$(item);
    await handle.hover();
    await handle.click();
  }
}

// The page's accessibility tree as Chromium exposes it, without the nodes
// that carry nothing.
async function accessibilityTree(page) {
  const cdp = await page.createCDPSession();
  const tree = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  return tree.nodes.filter((n) => !n.ignored && n.role &&
                                  !["generic", "StaticText", "InlineTextBox", "none"].includes(n.role.value))
      .map((n) => {
        const properties = {};
        for (const p of n.properties || [])
          properties[p.name] = p.value.value;
        return {role: n.role.value, name: n.name ? n.name.value : "",
                description: n.description ? n.description.value : "", properties};
      });
}

function sleepFor(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

module.exports = {kMolecules, open, siteFolder, waitInPage, started, picture,
                  waitForPicture, openMenus, litTitle, altKey, openMenuByKeys, chooseByMouse, accessibilityTree,
                  sleepFor};
