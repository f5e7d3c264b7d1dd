// The window as a desktop's: its frame resizes it, never below the minimum
// track size; a hidden tab is a minimised window; File > Exit, the close
// box and Alt+F4 end the program and the page says so.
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

async function sizes(page) {
  return page.evaluate(() => {
    const w = document.querySelector(".kv-window").getBoundingClientRect();
    const c = document.querySelector(".kv-picture");
    return {outer: [w.width, w.height], canvas: [c.width, c.height]};
  });
}

async function drag(page, selector, dx, dy) {
  const grip = await (await page.$(selector)).boundingBox();
  const x = grip.x + grip.width / 2;
  const y = grip.y + grip.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 2, y + dy / 2);
  await page.mouse.move(x + dx, y + dy);
  await page.mouse.up();
}

async function pictureOf(page) {
  return (await page.$(".kv-picture")).screenshot({encoding: "base64"});
}

test("the frame resizes the window, and the picture with it, down to the minimum track size", async () => {
  const page = await session.newPage();
  await kit.started(page);
  await drag(page, ".kv-grip-se", 100, 50);
  await kit.waitInPage(page, () => document.querySelector(".kv-picture").width === 625, "a wider picture");
  assert.deepEqual(await sizes(page), {outer: [633, 634], canvas: [625, 580]});
  const wide = await pictureOf(page);

  // Far below the minimum of 434 by 485: the window stops there.
  await drag(page, ".kv-grip-se", -400, -400);
  await kit.waitInPage(page, () => document.querySelector(".kv-picture").width === 426, "the smallest picture");
  assert.deepEqual(await sizes(page), {outer: [434, 485], canvas: [426, 431]});
  assert.notEqual(await pictureOf(page), wide);

  await drag(page, ".kv-grip-e", 40, 0);
  await drag(page, ".kv-grip-s", 0, 30);
  await kit.waitInPage(page, () => document.querySelector(".kv-picture").height === 461, "a taller picture");
  assert.deepEqual(await sizes(page), {outer: [474, 515], canvas: [466, 461]});
  // The program repainted for the new size and is still for it.
  await kit.waitForPicture(page, null, "Still");
  assert.deepEqual(session.errors, []);
});

test("a hidden tab is a minimised window: the picture comes back as it was", async () => {
  const page = await session.newPage();
  await kit.started(page);
  await kit.waitForPicture(page, null, "Still");
  const before = await pictureOf(page);
  const other = await session.newPage();
  await kit.waitInPage(page, () => document.visibilityState === "hidden", "the first tab hidden");
  await page.bringToFront();
  await kit.waitInPage(page, () => document.visibilityState === "visible", "the first tab shown");
  await kit.waitForPicture(page, null, "Still");
  assert.equal(await pictureOf(page), before);
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Moving");
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Still");
  await other.close();
  assert.deepEqual(session.errors, []);
});

const kEnders = {
  "File > Exit by mouse": async (page) => kit.chooseByMouse(page, ["File", "Exit"]),
  "File > Exit by keys": async (page) => {
    await kit.openMenuByKeys(page, "KeyF");
    await page.keyboard.press("KeyX");
  },
  "the close box": async (page) => page.click(".kv-window .kv-close"),
  "Alt+F4": async (page) => kit.altKey(page, "F4"),
};

for (const [name, end] of Object.entries(kEnders)) {
  test(`${name} ends the program and the page says so`, async () => {
    const page = await session.newPage();
    await kit.started(page);
    await end(page);
    await kit.waitInPage(page, () => /has ended/.test(document.getElementById("kelvarin-status").textContent),
                         "the page saying the program ended");
    const after = await page.evaluate(() => ({
      status: document.getElementById("kelvarin-status").textContent,
      windows: document.querySelectorAll(".kv-window").length,
    }));
    assert.deepEqual(after, {status: "Kelvarin has ended. Reload the page to start it again.", windows: 0});
    assert.deepEqual(session.errors, []);
  });
}
