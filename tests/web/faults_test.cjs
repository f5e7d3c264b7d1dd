// Faults the page meets: a browser with no WebGL gets the program's own
// message and the page says the program ended; a lost WebGL context is
// explained and the program goes on taking input.
"use strict";

const assert = require("node:assert/strict");
const {test} = require("node:test");
const kit = require("./kit.cjs");

test("with no WebGL the program's own message is shown, then the page says it ended", async () => {
  const session = await kit.open({args: ["--disable-webgl", "--disable-3d-apis"]});
  try {
    const page = await session.newPage();
    await kit.waitInPage(page, () => document.querySelector('[role="dialog"]'), "the message box");
    const box = await page.evaluate(() => {
      const d = document.querySelector('[role="dialog"]');
      return {caption: d.querySelector(".kv-title").textContent,
              text: d.querySelector(".kv-message").textContent,
              reason: (d.querySelector(".kv-reason") || {}).textContent || "",
              modal: d.getAttribute("aria-modal"), focused: document.activeElement.textContent};
    });
    assert.equal(box.caption, "Error!");
    assert.match(box.text, /^Kelvarin draws with OpenGL 1\.1, but no OpenGL rendering context could be created/);
    assert.match(box.reason, /WebGL/);
    assert.equal(box.modal, "true");
    assert.equal(box.focused, "OK");
    await page.keyboard.press("Enter");
    await kit.waitInPage(page, () => /has ended/.test(document.getElementById("kelvarin-status").textContent),
                         "the page saying the program ended");
    assert.equal(await page.evaluate(() => document.getElementById("kelvarin-status").textContent),
                 "Kelvarin has ended with exit code 1. Reload the page to start it again.");
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
});

test("a lost WebGL context is explained and the program still takes input", async () => {
  const session = await kit.open();
  try {
    const page = await session.newPage();
    await kit.started(page);
    await page.evaluate(() => {
      const gl = document.querySelector(".kv-picture").getContext("webgl2");
      gl.getExtension("WEBGL_lose_context").loseContext();
    });
    await kit.waitInPage(page, () => /WebGL context away/.test(document.getElementById("kelvarin-status").textContent),
                         "the page saying the context was lost");
    await page.focus(".kv-picture");
    await kit.altKey(page, "Slash");
    await kit.waitInPage(page, () => document.querySelector('[role="dialog"]'), "the About dialog");
    await page.keyboard.press("Escape");
    await kit.waitInPage(page, () => !document.querySelector('[role="dialog"]'), "the dialog ended");
    await kit.chooseByMouse(page, ["File", "Exit"]);
    await kit.waitInPage(page, () => /has ended/.test(document.getElementById("kelvarin-status").textContent),
                         "the page saying the program ended");
    assert.deepEqual(session.errors.filter((e) => !/CONTEXT_LOST_WEBGL/.test(e)), []);
  } finally {
    await session.close();
  }
});
