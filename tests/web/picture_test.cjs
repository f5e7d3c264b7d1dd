// The page's picture is the desktop's: each of the fourteen molecules,
// chosen from the menu, against kelvarin-snapshot at the canvas size, on a
// screen of device pixel ratio 1 and of 2, label included. The ratio is the
// program's scale, so at 2 it is held against kelvarin-snapshot --scale 2.
// (A window resized later keeps its first projection, as the desktop's does,
// so kelvarin-snapshot at the new size is no match for it.)
"use strict";

const assert = require("node:assert/strict");
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {test, before, after} = require("node:test");
const {compare, kTolerances, sceneColours} = require("../support/browser/frame_compare.cjs");
const {readPng} = require("../support/browser/png.cjs");
const kit = require("./kit.cjs");

const snapshot = process.env.KELVARIN_SNAPSHOT;
const xyz = process.env.KELVARIN_XYZ;

let session;
let page;
let temporary;
before(async () => {
  assert.ok(snapshot && xyz, "KELVARIN_SNAPSHOT and KELVARIN_XYZ name the two tools");
  temporary = fs.mkdtempSync(path.join(os.tmpdir(), "kelvarin-page-pictures-"));
  session = await kit.open();
  page = await session.newPage();
  await kit.started(page);
});
after(async () => {
  await session.close();
  fs.rmSync(temporary, {recursive: true, force: true});
});

// The table's order, which kelvarin-snapshot's --molecule counts in.
function moleculeNumbers() {
  const lines = execFileSync(xyz, {encoding: "utf8"}).split("\n");
  const numbers = new Map();
  for (let at = 0, n = 0; at < lines.length && lines[at].trim(); n++) {
    // A comment may follow the name in parentheses.
    numbers.set(lines[at + 1].replace(/ \(.*\)$/, ""), n);
    at += 2 + Number(lines[at]);
  }
  return numbers;
}

async function pictureMatches(name, number, scale) {
  await kit.waitForPicture(page, name, "Still");
  const {width, height} = await kit.picture(page);
  const shown = readPng(await (await page.$(".kv-picture")).screenshot({type: "png"}));
  assert.deepEqual([shown.width, shown.height], [width, height]);
  const file = path.join(temporary, `${number}-${width}x${height}.png`);
  execFileSync(snapshot, [`--molecule=${number}`, `--size=${width}x${height}`, `--scale=${scale}`,
                          file]);
  const desktop = readPng(fs.readFileSync(file));
  const report = compare(shown.rgb, desktop.rgb, width, height, sceneColours(), kTolerances.swiftshader);
  assert.ok(report.withinTolerance, `${name} at ${width}x${height}, scale ${scale}: ${report.text}`);
}

async function everyMolecule(scale) {
  const numbers = moleculeNumbers();
  assert.equal(numbers.size, 14);
  for (const [group, name] of kit.kMolecules) {
    await kit.chooseByMouse(page, ["Molecule", group, name]);
    await pictureMatches(name, numbers.get(name), scale);
  }
}

test("each molecule at the window's first size matches the desktop's picture", async () => {
  assert.deepEqual([(await kit.picture(page)).width, (await kit.picture(page)).height], [525, 530]);
  await everyMolecule(1);
  assert.deepEqual(session.errors, []);
});

test("each molecule on a screen of device pixel ratio 2 matches the desktop's at scale 2", async () => {
  const sharp = await kit.open({viewport: {width: 800, height: 700, deviceScaleFactor: 2}});
  const first = page;
  try {
    page = await sharp.newPage();
    await kit.started(page);
    assert.deepEqual([(await kit.picture(page)).width, (await kit.picture(page)).height], [1050, 1060]);
    await everyMolecule(2);
    assert.deepEqual(sharp.errors, []);
  } finally {
    page = first;
    await sharp.close();
  }
});
