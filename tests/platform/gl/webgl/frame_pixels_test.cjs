// The WebGL layer draws the program's frames as the desktop's GL does: each
// built-in molecule at two sizes, drawn by renderFrame in headless Chromium
// (SwiftShader) and read back with the program's own frame capture, against
// kelvarin-snapshot (Mesa's llvmpipe) at the same size and view; and the
// same in Chromium on llvmpipe, where the layer and Mesa's own fixed
// function meet almost to the pixel.
//   node frame_pixels_test.cjs swiftshader|llvmpipe PAGE_FOLDER KELVARIN_SNAPSHOT
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium } = require('../../../support/browser/chromium.cjs');
const { readPng } = require('../../../support/browser/png.cjs');
const { serveFolder } = require('../../../support/browser/static_server.cjs');
const { compare, kTolerances, sceneColours } = require('../../../support/browser/frame_compare.cjs');

const kMoleculeCount = 14;
// Each molecule at the window's first size and a wide one, as the viewer
// starts; at the first size also turned, from the far side of the room.
const kCases = [
  { width: 525, height: 530, yaw: 0, pitch: 0, distance: 50 },
  { width: 800, height: 450, yaw: 0, pitch: 0, distance: 50 },
  { width: 525, height: 530, yaw: 40, pitch: 25, distance: -35 },
];

async function main() {
  const [renderer, pageFolder, snapshot] = process.argv.slice(2);
  const tolerance = kTolerances[renderer];
  if (!tolerance) throw new Error(`no tolerance for the renderer ${renderer}`);
  const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarin-webgl-frames-'));
  const server = await serveFolder(pageFolder);
  let chromium;
  const failures = [];
  try {
    chromium = await launchChromium({ webgl: renderer });
    const page = await chromium.browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') pageErrors.push(message.text());
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.framePageReady === true);
    const webGlRenderer = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return 'no WebGL 2';
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
    });
    console.log(`WebGL 2 renderer: ${webGlRenderer}`);
    if (!tolerance.renderer.test(webGlRenderer))
      throw new Error(`Chromium draws with ${webGlRenderer}, not ${renderer}`);

    const flat = sceneColours();
    for (const view of kCases) {
      const { width, height } = view;
      for (let molecule = 0; molecule < kMoleculeCount; ++molecule) {
        const base64 = await page.evaluate((m, w, h, view) => {
          const at = Module._drawFrame(m, w, h, view.yaw, view.pitch, view.distance);
          if (!at) return null;
          const bytes = Module.HEAPU8.subarray(at, at + w * h * 3);
          let text = '';
          for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          return btoa(text);
        }, molecule, width, height, view);
        if (!base64) {
          failures.push(`molecule ${molecule} ${width}x${height}: the page drew no frame`);
          continue;
        }
        const web = Buffer.from(base64, 'base64');
        const name = `${molecule}-${width}x${height}-${view.yaw}-${view.pitch}-${view.distance}`;
        const png = path.join(temporary, `${name}.png`);
        execFileSync(snapshot, [`--molecule=${molecule}`, `--size=${width}x${height}`,
          `--yaw=${view.yaw}`, `--pitch=${view.pitch}`, `--distance=${view.distance}`, png]);
        const desktop = readPng(fs.readFileSync(png));
        if (desktop.width !== width || desktop.height !== height)
          throw new Error(`kelvarin-snapshot drew ${desktop.width}x${desktop.height}, not ${width}x${height}`);
        const report = compare(web, desktop.rgb, width, height, flat, tolerance);
        const line = `molecule ${molecule}, ${width}x${height}, yaw ${view.yaw}, pitch ${view.pitch}, ` +
          `distance ${view.distance}: ${report.text}`;
        console.log(line);
        // KELVARIN_KEEP_FRAMES=FOLDER keeps both pictures of every case there.
        if (process.env.KELVARIN_KEEP_FRAMES) {
          fs.writeFileSync(path.join(process.env.KELVARIN_KEEP_FRAMES, `${name}.web.rgb`), web);
          fs.copyFileSync(png, path.join(process.env.KELVARIN_KEEP_FRAMES, `${name}.png`));
        }
        if (!report.withinTolerance) failures.push(line);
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

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error));
  process.exit(1);
});
