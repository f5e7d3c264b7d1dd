// The picture moves as on the desktop: R turns it and stops it, a held arrow
// key turns it and a held mouse button zooms while held, and a page that
// loses the keyboard lets go of what was held.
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
  await kit.waitForPicture(page, null, "Still");
});
after(async () => {
  await session.close();
});

async function pixels() {
  const canvas = await page.$(".kv-picture");
  return canvas.screenshot({encoding: "base64"});
}

// Frames keep coming: two more than when asked.
async function framesComing() {
  const from = (await kit.picture(page)).frames;
  await kit.waitInPage(page, (n) => window.kelvarinFrames >= n + 2, "frames on their own", 30, from);
}

// The picture went still: after its last repaints no frame comes for half
// a second.
async function framesStopped() {
  await kit.waitForPicture(page, null, "Still");
  await kit.waitInPage(page, () => new Promise((resolve) => {
    const from = window.kelvarinFrames;
    setTimeout(() => resolve(window.kelvarinFrames === from), 500);
  }), "no more frames", 30);
}

test("R turns the picture on and off", async () => {
  const before = await pixels();
  await page.keyboard.press("KeyR");
  await kit.waitForPicture(page, null, "Moving");
  await framesComing();
  assert.notEqual(await pixels(), before);
  await page.keyboard.press("KeyR");
  await framesStopped();
  const stopped = await pixels();
  await kit.sleepFor(300);
  assert.equal(await pixels(), stopped, "the picture stays as it stopped");
  assert.deepEqual(session.errors, []);
});

test("a held arrow key turns the picture until it is released", async () => {
  for (const key of ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"]) {
    const before = await pixels();
    await page.keyboard.down(key);
    await framesComing();
    await page.keyboard.up(key);
    await framesStopped();
    assert.notEqual(await pixels(), before, key);
  }
  assert.deepEqual(session.errors, []);
});

test("a held mouse button zooms until it is released, also outside the picture", async () => {
  const box = await (await page.$(".kv-picture")).boundingBox();
  for (const button of ["left", "right"]) {
    const before = await pixels();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down({button});
    await framesComing();
    // Released over the page, off the window.
    await page.mouse.move(box.x + box.width + 100, box.y + 10);
    await page.mouse.up({button});
    await framesStopped();
    assert.notEqual(await pixels(), before, button);
  }
  assert.deepEqual(session.errors, []);
});

test("keys and buttons held when the page loses the keyboard are let go", async () => {
  await page.keyboard.down("ArrowLeft");
  await framesComing();
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await framesStopped();
  await page.keyboard.up("ArrowLeft");
  const box = await (await page.$(".kv-picture")).boundingBox();
  await page.mouse.move(box.x + 50, box.y + 50);
  await page.mouse.down({button: "left"});
  await framesComing();
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await framesStopped();
  await page.mouse.up({button: "left"});
  // Nothing is left held: the picture stays still.
  await framesStopped();
  assert.deepEqual(session.errors, []);
});
