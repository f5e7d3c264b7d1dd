// The two dialogs from their DIALOGEX templates as modal HTML dialogs: at
// their dialog-unit sizes, with the icon, the texts and OK, ended by Enter,
// Esc, Space, OK and the close box, and the picture's keys back afterwards.
"use strict";

const assert = require("node:assert/strict");
const {test, before, after} = require("node:test");
const kit = require("./kit.cjs");

let session;
let page;
before(async () => {
  session = await kit.open();
  page = await session.newPage();
  await kit.started(page);
});
after(async () => {
  await session.close();
});

// The base units are 6 by 13 pixels: About is 230 by 45 units, Instructions
// 186 by 91.
const kDialogs = {
  About: {width: 345, height: 73, text: "Kelvarin Version 1.0", icon: true},
  Instructions: {width: 279, height: 148, text: "Instructions:\n\nSelect a molecule from the molecule menu.",
                 icon: false},
};

const kOpeners = {
  "Help > About by mouse": ["About", async () => kit.chooseByMouse(page, ["Help", "About ..."])],
  "Alt+?": ["About", async () => {
    await page.keyboard.down("Alt");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Slash");
    await page.keyboard.up("Shift");
    await page.keyboard.up("Alt");
  }],
  "Alt+/": ["About", async () => kit.altKey(page, "Slash")],
  "Help > Instructions by keys": ["Instructions", async () => {
    await kit.openMenuByKeys(page, "KeyH");
    await page.keyboard.press("KeyI");
  }],
  "Help > Instructions by mouse": ["Instructions", async () => kit.chooseByMouse(page, ["Help", "Instructions"])],
};

const kClosers = {
  Enter: async () => page.keyboard.press("Enter"),
  Esc: async () => page.keyboard.press("Escape"),
  Space: async () => page.keyboard.press("Space"),
  "the close box": async () => page.click(".kv-dialog .kv-close"),
  OK: async () => page.click(".kv-dialog .kv-button"),
};

async function shownDialog() {
  await kit.waitInPage(page, () => document.querySelector('[role="dialog"]'), "a dialog");
  return page.evaluate(() => {
    const d = document.querySelector('[role="dialog"]');
    const client = d.querySelector(".kv-dialog-client").getBoundingClientRect();
    const described = (d.getAttribute("aria-describedby") || "").split(" ").filter((id) => id)
        .map((id) => document.getElementById(id).textContent);
    const icon = d.querySelector("img.kv-dialog-icon");
    return {caption: document.getElementById(d.getAttribute("aria-labelledby")).textContent,
            modal: d.getAttribute("aria-modal"), width: client.width, height: client.height,
            described, icon: !!icon && icon.src.startsWith("data:image/png"),
            ok: document.activeElement.textContent, ownerInert: document.querySelector(".kv-window").inert};
  });
}

async function dialogGone() {
  await kit.waitInPage(page, () => !document.querySelector('[role="dialog"]') &&
                                   document.activeElement === document.querySelector(".kv-picture") &&
                                   !document.querySelector(".kv-window").inert,
                       "the dialog gone and the focus on the picture");
}

for (const [opener, [name, open]] of Object.entries(kOpeners)) {
  for (const [closer, close] of Object.entries(kClosers)) {
    test(`${name}, opened by ${opener}, is ended by ${closer}`, async () => {
      await open();
      const shown = await shownDialog();
      const want = kDialogs[name];
      assert.equal(shown.caption, name);
      assert.equal(shown.modal, "true");
      assert.equal(shown.width, want.width);
      assert.equal(shown.height, want.height);
      assert.ok(shown.described.some((t) => t.startsWith(want.text)), JSON.stringify(shown.described));
      assert.equal(shown.icon, want.icon);
      assert.equal(shown.ok, "OK");
      assert.equal(shown.ownerInert, true);
      await close();
      await dialogGone();
      assert.deepEqual(session.errors, []);
    });
  }
}

test("while a dialog is open the picture takes no keys, and afterwards it does", async () => {
  await kit.altKey(page, "Slash");
  await shownDialog();
  await page.keyboard.press("Tab");
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "OK",
               "Tab keeps the focus in the dialog");
  await page.keyboard.press("KeyR");
  await page.keyboard.press("Escape");
  await dialogGone();
  assert.equal((await kit.picture(page)).description, "Still");
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Moving");
  // With the picture turning the accelerators are plain keys (the loop
  // polls), so no dialog opens.
  await kit.altKey(page, "Slash");
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Still");
  assert.equal(await page.evaluate(() => !!document.querySelector('[role="dialog"]')), false);
  assert.deepEqual(session.errors, []);
});

test("the dialog is in the accessibility tree as a modal dialog with its texts", async () => {
  await kit.altKey(page, "Slash");
  await shownDialog();
  const tree = await kit.accessibilityTree(page);
  const dialog = tree.find((n) => n.role === "dialog");
  assert.deepEqual([dialog.name, dialog.description, dialog.properties.modal],
                   ["About", "Kelvarin Version 1.0", true]);
  assert.ok(tree.some((n) => n.role === "button" && n.name === "OK" && n.properties.focused));
  await page.keyboard.press("Enter");
  await dialogGone();
});
