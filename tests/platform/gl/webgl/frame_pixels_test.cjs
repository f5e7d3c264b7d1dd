// The WebGL layer draws the program's frames as the desktop's GL does: each
// built-in molecule at two sizes, drawn by renderFrame in headless Chromium
// (SwiftShader) and read back with the program's own frame capture, against
// kelvarin-snapshot (Mesa) at the same size and view.
//   node frame_pixels_test.cjs PAGE_FOLDER KELVARIN_SNAPSHOT
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium } = require('../../../support/browser/chromium.cjs');
const { readPng } = require('../../../support/browser/png.cjs');
const { serveFolder } = require('../../../support/browser/static_server.cjs');

const kMoleculeCount = 14;
const kSizes = [[525, 530], [800, 450]];
const kView = { yaw: 0, pitch: 0, distance: 50 };

async function main() {
  const [pageFolder, snapshot] = process.argv.slice(2);
  const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarin-webgl-frames-'));
  const server = await serveFolder(pageFolder);
  let chromium;
  const failures = [];
  try {
    chromium = await launchChromium();
    const page = await chromium.browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') pageErrors.push(message.text());
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.framePageReady === true);

    for (const [width, height] of kSizes) {
      for (let molecule = 0; molecule < kMoleculeCount; ++molecule) {
        const base64 = await page.evaluate((m, w, h, view) => {
          const at = Module._drawFrame(m, w, h, view.yaw, view.pitch, view.distance);
          if (!at) return null;
          const bytes = Module.HEAPU8.subarray(at, at + w * h * 3);
          let text = '';
          for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          return btoa(text);
        }, molecule, width, height, kView);
        if (!base64) {
          failures.push(`molecule ${molecule} ${width}x${height}: the page drew no frame`);
          continue;
        }
        const web = Buffer.from(base64, 'base64');
        const png = path.join(temporary, `${molecule}-${width}x${height}.png`);
        execFileSync(snapshot, [`--molecule=${molecule}`, `--size=${width}x${height}`,
          `--yaw=${kView.yaw}`, `--pitch=${kView.pitch}`, `--distance=${kView.distance}`, png]);
        const desktop = readPng(fs.readFileSync(png));
        const report = compare(web, desktop.rgb, width, height);
        console.log(`molecule ${molecule} ${width}x${height}: ${report.text}`);
        if (process.env.KELVARIN_KEEP_FRAMES) {
          fs.writeFileSync(path.join(process.env.KELVARIN_KEEP_FRAMES, `${molecule}-${width}x${height}.web.rgb`), web);
          fs.copyFileSync(png, path.join(process.env.KELVARIN_KEEP_FRAMES, `${molecule}-${width}x${height}.png`));
        }
        if (!report.withinTolerance) failures.push(`molecule ${molecule} ${width}x${height}: ${report.text}`);
      }
    }
    if (pageErrors.length) failures.push(`the page reported: ${pageErrors.join(' | ')}`);
  } finally {
    if (chromium) await chromium.close();
    await server.close();
    fs.rmSync(temporary, { recursive: true, force: true });
  }
  if (failures.length) {
    console.error(failures.join('\n'));
    process.exit(1);
  }
}

function compare(web, desktop, width, height) {
  let differing = 0, largest = 0, over = 0;
  let left = width, right = -1, top = height, bottom = -1;
  for (let i = 0; i < width * height; ++i) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(web[i * 3 + c] - desktop[i * 3 + c]));
    if (d === 0) continue;
    ++differing;
    largest = Math.max(largest, d);
    if (d > kChannelTolerance) ++over;
    const x = i % width, y = Math.floor(i / width);
    left = Math.min(left, x); right = Math.max(right, x);
    top = Math.min(top, y); bottom = Math.max(bottom, y);
  }
  const where = differing ? ` within x ${left}..${right}, y ${top}..${bottom}` : '';
  return {
    withinTolerance: over <= kMaxPixelsOverTolerance && differing <= kMaxDifferingPixels,
    text: `${differing} pixels differ (largest ${largest}, ${over} by more than ${kChannelTolerance})${where}`,
  };
}

const kChannelTolerance = 255;
const kMaxPixelsOverTolerance = 0;
const kMaxDifferingPixels = Infinity;

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error));
  process.exit(1);
});
