// The menus as HTML from the program's MENUEX resource, by mouse and by the
// keys a Windows user types: Alt+letter, F10 and Alt alone, the arrows,
// Enter, Esc and the mnemonics. Every molecule is chosen both ways and the
// picture then shows it.
"use strict";

const assert = require("node:assert/strict");
const {test, before, after} = require("node:test");
const kit = require("./kit.cjs");

const kMolecules = kit.kMolecules;
const kFirst = "Phosphatidyl Ethanolamine Phospholipid";

let session;
let page;
before(async () => {
  session = await kit.open();
  page = await session.newPage();
  await kit.started(page);
  await kit.waitForPicture(page, kFirst, "Still");
});
after(async () => {
  await session.close();
});

async function menusClosed() {
  await kit.waitInPage(page, () => !document.querySelector(".kv-menu") &&
                                   !document.querySelector(".kv-menu-title.kv-lit") &&
                                   document.activeElement === document.querySelector(".kv-picture"),
                       "the menus closed and the focus on the picture");
}

test("every molecule is chosen by mouse", async () => {
  // From the last so that each choice changes the picture.
  for (const [group, name] of kMolecules.slice().reverse()) {
    await kit.chooseByMouse(page, ["Molecule", group, name]);
    await kit.waitForPicture(page, name, "Still");
    await menusClosed();
  }
  assert.deepEqual(session.errors, []);
});

test("every molecule is chosen by keys: Alt+M and the mnemonics", async () => {
  for (const [, name, keys] of kMolecules) {
    await kit.openMenuByKeys(page, "KeyM");
    for (const key of keys)
      await page.keyboard.press(key);
    await kit.waitForPicture(page, name, "Still");
    await menusClosed();
  }
  assert.deepEqual(session.errors, []);
});

test("F10 and Alt alone light the first title; the arrows walk the bar and the menus", async () => {
  await kit.openMenuByKeys(page, "F10");
  assert.equal(await kit.litTitle(page), "File");
  assert.deepEqual(await kit.openMenus(page), []);
  await page.keyboard.press("ArrowRight");
  assert.equal(await kit.litTitle(page), "Molecule");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await kit.litTitle(page), "Help", "Left from File wraps to Help");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await kit.openMenus(page), [{label: "Molecule", lit: "Fatty Acids"}]);
  await page.keyboard.press("ArrowUp");
  assert.deepEqual(await kit.openMenus(page), [{label: "Molecule", lit: "Other"}]);
  await page.keyboard.press("ArrowRight");
  assert.deepEqual(await kit.openMenus(page),
                   [{label: "Molecule", lit: "Other"}, {label: "Other", lit: "Hyaluronic Acid"}]);
  await page.keyboard.press("ArrowLeft");
  assert.deepEqual(await kit.openMenus(page), [{label: "Molecule", lit: "Other"}]);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  await kit.waitForPicture(page, "Sucrose", "Still");
  await menusClosed();

  // Alt pressed and released alone does what F10 does.
  await kit.openMenuByKeys(page, "Alt");
  assert.equal(await kit.litTitle(page), "File");
  await page.keyboard.press("KeyM");
  await page.keyboard.press("KeyV");
  await page.keyboard.press("KeyE");
  await kit.waitForPicture(page, "Vitamin E", "Still");
  await menusClosed();
  assert.deepEqual(session.errors, []);
});

test("Esc closes one level at a time, and Left and Right move between open menus", async () => {
  await kit.openMenuByKeys(page, "KeyF");
  assert.deepEqual(await kit.openMenus(page), [{label: "File", lit: "Exit"}]);
  await page.keyboard.press("ArrowRight");
  assert.deepEqual(await kit.openMenus(page), [{label: "Molecule", lit: "Fatty Acids"}]);
  // Right on an item with a submenu opens it; on one without, the next title.
  await page.keyboard.press("ArrowRight");
  assert.deepEqual(await kit.openMenus(page), [{label: "Molecule", lit: "Fatty Acids"},
                                               {label: "Fatty Acids", lit: "Linoleic Acid"}]);
  await page.keyboard.press("ArrowRight");
  assert.deepEqual(await kit.openMenus(page), [{label: "Help", lit: "Instructions"}]);
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await kit.openMenus(page), [{label: "Help", lit: "About ..."}],
                   "Down steps over the separator");
  await page.keyboard.press("ArrowRight");
  assert.deepEqual(await kit.openMenus(page), [{label: "File", lit: "Exit"}], "Right wraps to File");
  await page.keyboard.press("Escape");
  assert.deepEqual(await kit.openMenus(page), []);
  assert.equal(await kit.litTitle(page), "File", "the title stays lit after the first Esc");
  await page.keyboard.press("Escape");
  await menusClosed();
  // The picture has the keys again: R turns it.
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Moving");
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Still");
  assert.deepEqual(session.errors, []);
});

test("the menus show their mnemonics, separators, submenus and the right-justified Help", async () => {
  await page.click('xpath///div[@role="menuitem"][normalize-space()="Help"]');
  await kit.waitInPage(page, () => document.querySelector(".kv-menu"), "the Help menu");
  const shown = await page.evaluate(() => {
    const bar = document.querySelector(".kv-menubar").getBoundingClientRect();
    const help = document.querySelector(".kv-menubar-gap + .kv-menu-title").getBoundingClientRect();
    const menu = document.querySelector(".kv-menu");
    return {helpAtRight: Math.round(bar.right - help.right),
            rows: Array.from(menu.children).map((r) => r.getAttribute("role") === "separator" ? "-" :
                                                 r.querySelector("u").textContent + ":" + r.textContent)};
  });
  assert.ok(shown.helpAtRight < 4, `Help ends ${shown.helpAtRight} px from the bar's right end`);
  assert.deepEqual(shown.rows, ["I:Instructions", "-", "A:About ..."]);
  // A click elsewhere closes the menu.
  await page.mouse.click(300, 400);
  await menusClosed();

  await page.click('xpath///div[@role="menuitem"][normalize-space()="Molecule"]');
  const groups = await page.evaluate(() => Array.from(document.querySelectorAll(".kv-menu .kv-item"))
      .map((r) => [r.textContent, r.getAttribute("aria-haspopup")]));
  assert.deepEqual(groups.map((g) => g[1]), Array(6).fill("menu"));
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await menusClosed();
  assert.deepEqual(session.errors, []);
});
