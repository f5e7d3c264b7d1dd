// The page as a person first meets it: no errors, the window as a desktop
// shows it, its accessibility tree, and a still picture that costs nothing.
"use strict";

const assert = require("node:assert/strict");
const {test, before, after} = require("node:test");
const kit = require("./kit.cjs");

let session;
before(async () => {
  session = await kit.open();
});
after(async () => {
  await session.close();
});

test("the page starts the program with no errors and shows its window", async () => {
  const page = await session.newPage();
  await kit.started(page);
  const window = await page.evaluate(() => {
    const w = document.querySelector(".kv-window");
    const box = w.getBoundingClientRect();
    const client = document.querySelector(".kv-client").getBoundingClientRect();
    return {title: w.querySelector(".kv-title").textContent, width: box.width, height: box.height,
            clientWidth: client.width, clientHeight: client.height,
            titles: Array.from(w.querySelectorAll(".kv-menu-title")).map((t) => t.textContent),
            underlined: Array.from(w.querySelectorAll(".kv-menu-title u")).map((u) => u.textContent),
            helpRight: w.querySelector(".kv-menubar-gap + .kv-menu-title").textContent};
  });
  assert.deepEqual(window, {title: "Kelvarin", width: 533, height: 584, clientWidth: 525,
                            clientHeight: 530, titles: ["File", "Molecule", "Help"],
                            underlined: ["F", "M", "H"], helpRight: "Help"});
  const shown = await kit.picture(page);
  assert.equal(shown.width, 525);
  assert.equal(shown.height, 530);
  assert.equal(shown.focused, true);
  assert.deepEqual(session.errors, []);
});

test("the picture is drawn at the device pixel ratio", async () => {
  const sharp = await kit.open({viewport: {width: 800, height: 700, deviceScaleFactor: 2}});
  try {
    const page = await sharp.newPage();
    await kit.started(page);
    const shown = await kit.picture(page);
    assert.equal(shown.width, 1050);
    assert.equal(shown.height, 1060);
    // The program's window is twice as many device pixels, the same CSS size.
    const css = await page.evaluate(() => {
      const box = document.querySelector(".kv-window").getBoundingClientRect();
      return [box.width, box.height];
    });
    assert.deepEqual(css, [533, 584]);
    // The same page moved to a screen of ratio 1 draws at that ratio.
    await page.setViewport({width: 820, height: 700, deviceScaleFactor: 1});
    await kit.waitInPage(page, () => document.querySelector(".kv-picture").width === 525,
                         "the picture at ratio 1");
    await kit.waitForPicture(page, null, "Still");
    assert.equal((await kit.picture(page)).height, 530);
    assert.deepEqual(sharp.errors, []);
  } finally {
    await sharp.close();
  }
});

// The label's font at 1.5 is 36x15, which the page's glyph table has no set
// for: it draws the nearest, 24x10 (glyph_set_choice_test holds the choice).
test("at a ratio of 1.5 the window keeps its CSS size and the picture has the ratio's pixels", async () => {
  const between = await kit.open({viewport: {width: 800, height: 700, deviceScaleFactor: 1.5}});
  try {
    const page = await between.newPage();
    await kit.started(page);
    const css = await page.evaluate(() => {
      const box = document.querySelector(".kv-window").getBoundingClientRect();
      return [Math.round(box.width), Math.round(box.height)];
    });
    assert.deepEqual(css, [533, 584]);
    const [group, name] = kit.kMolecules[1];
    await kit.chooseByMouse(page, ["Molecule", group, name]);
    await kit.waitForPicture(page, name, "Still");
    const shown = await kit.picture(page);
    assert.deepEqual([shown.width, shown.height], [Math.round(525 * 1.5), Math.round(530 * 1.5)]);
    assert.deepEqual(between.errors, []);
  } finally {
    await between.close();
  }
});

test("the accessibility tree has the menu bar, its shortcuts and the described picture", async () => {
  const page = await session.newPage();
  await kit.started(page);
  await kit.waitForPicture(page, "Phosphatidyl Ethanolamine Phospholipid", "Still");
  const tree = await kit.accessibilityTree(page);
  const bar = tree.find((n) => n.role === "menubar");
  assert.ok(bar, "a menubar");
  const titles = tree.filter((n) => n.role === "menuitem").map((n) => [n.name, n.properties.keyshortcuts,
                                                                       n.properties.hasPopup]);
  assert.deepEqual(titles, [["File", "Alt+F", "menu"], ["Molecule", "Alt+M", "menu"],
                            ["Help", "Alt+H", "menu"]]);
  const image = tree.find((n) => n.role === "image");
  assert.deepEqual([image.name, image.description, image.properties.focused],
                   ["Phosphatidyl Ethanolamine Phospholipid", "Still", true]);

  await kit.altKey(page, "KeyH");
  await kit.waitInPage(page, () => document.querySelector(".kv-menu"), "the Help menu");
  const open = await kit.accessibilityTree(page);
  const menu = open.find((n) => n.role === "menu");
  assert.equal(menu.name, "Help");
  const titleNames = ["File", "Molecule", "Help"];
  const items = open.filter((n) => (n.role === "menuitem" && !titleNames.includes(n.name)) ||
                                   n.role === "separator")
      .map((n) => [n.role, n.name, n.properties.keyshortcuts || ""]);
  assert.deepEqual(items, [["menuitem", "Instructions", "I"], ["separator", "", ""],
                           ["menuitem", "About ...", "A Alt+? Alt+/"]]);
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await kit.waitInPage(page, () => document.activeElement === document.querySelector(".kv-picture"),
                       "the focus back on the picture");
  assert.deepEqual(session.errors, []);
});

// Chromium's own counters: with nothing moving the program sleeps in its
// wait for an event, asking for no animation frame and setting no timer.
test("a still picture runs no animation frames and no timers", async () => {
  const page = await session.newPage();
  await kit.started(page);
  await kit.waitForPicture(page, null, "Still");
  const framesBefore = (await kit.picture(page)).frames;
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable", {timeDomain: "timeTicks"});
  const metrics = async () => Object.fromEntries(
      (await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  // Let the start-up's last frame and its layout settle first.
  await kit.sleepFor(500);
  const first = await metrics();
  await kit.sleepFor(5000);
  const last = await metrics();
  const framesAfter = (await kit.picture(page)).frames;
  assert.equal(framesAfter, framesBefore, "no frame presented");
  // A wait that woke on a 16 ms timer instead would run 2 ms of script and
  // 40 ms of the main thread's time in these 5 s.
  const script = last.ScriptDuration - first.ScriptDuration;
  const thread = last.ThreadTime - first.ThreadTime;
  assert.ok(script < 0.0002, `script ran ${script} s in 5 s`);
  assert.ok(thread < 0.01, `the main thread ran ${thread} s in 5 s`);
  await cdp.detach();
  assert.deepEqual(session.errors, []);
});

test("a second tab runs a program of its own", async () => {
  const one = await session.newPage();
  const two = await session.newPage();
  await kit.started(one);
  await kit.started(two);
  await two.bringToFront();
  await two.focus(".kv-picture");
  await two.keyboard.press("KeyR");
  await kit.waitForPicture(two, null, "Moving");
  assert.equal((await kit.picture(one)).description, "Still");
  await two.keyboard.press("KeyR");
  await kit.waitForPicture(two, null, "Still");
  assert.deepEqual(session.errors, []);
});
