// The browser tests' kit: the built site served on the loopback, Debian's
// chromium headless with SwiftShader WebGL on a fresh profile, one page per
// test with its errors collected, and waits on conditions in the page.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".css": "text/css; charset=utf-8",
};

function siteFolder() {
  const site = process.env.KELVARIN_WEB_SITE ||
               path.join(__dirname, "..", "..", "build-web", "site");
  if (!fs.existsSync(path.join(site, "index.html")))
    throw new Error(`no page in ${site}: build it with ./scripts/web.sh --no-serve`);
  return site;
}

// Serves `root` on 127.0.0.1 at a free port; resolves to {url, close}.
function serve(root) {
  const server = http.createServer(function (request, response) {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {"Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                             "Cache-Control": "no-store"});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(function (resolve) {
    server.listen(0, "127.0.0.1", function () {
      resolve({url: `http://127.0.0.1:${server.address().port}/`,
               close: () => new Promise((done) => server.close(done))});
    });
  });
}

function chromiumFlags(extra) {
  const flags = ["--headless=new", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                 "--enable-unsafe-swiftshader", "--disable-renderer-backgrounding",
                 "--disable-background-timer-throttling", "--mute-audio"];
  if (process.getuid && process.getuid() === 0)
    flags.push("--no-sandbox");
  return flags.concat(extra || []);
}

// A browser on its own profile, and a page on the site; `options.flags` adds
// chromium flags. The returned session's close() ends both and removes the
// profile, also after a failure.
async function open(options) {
  options = options || {};
  const site = siteFolder();
  const server = await serve(path.resolve(site));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvarin-browser-"));
  let browser = null;
  try {
    browser = await puppeteer.launch({
      executablePath: process.env.KELVARIN_CHROMIUM || "/usr/bin/chromium",
      headless: true,
      userDataDir: profile,
      args: chromiumFlags(options.flags),
      defaultViewport: options.viewport || {width: 800, height: 700, deviceScaleFactor: 1},
    });
  } catch (e) {
    fs.rmSync(profile, {recursive: true, force: true});
    await server.close();
    throw e;
  }
  const session = {browser, server, profile, errors: [], pages: []};
  session.newPage = async function () {
    const page = await browser.newPage();
    page.on("pageerror", (e) => session.errors.push(`page error: ${e.message}${process.env.KELVARIN_WEB_STACKS ? e.stack : ""}`));
    page.on("console", (m) => {
      if (m.type() === "error")
        session.errors.push(`console error: ${m.text()}`);
    });
    page.on("requestfailed", (r) => session.errors.push(`request failed: ${r.url()}`));
    session.pages.push(page);
    if (options.viewport)
      await page.setViewport(options.viewport);
    await page.goto(server.url, {waitUntil: "load"});
    return page;
  };
  session.close = async function () {
    try {
      await browser.close();
    } finally {
      fs.rmSync(profile, {recursive: true, force: true});
      await server.close();
    }
  };
  return session;
}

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
    return c && !c.closest(".kv-window").hidden && window.kelvarinFrames > 0;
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

module.exports = {open, serve, siteFolder, waitInPage, started, chromiumFlags, picture,
                  waitForPicture, openMenus, litTitle, altKey, chooseByMouse, accessibilityTree,
                  sleepFor};
