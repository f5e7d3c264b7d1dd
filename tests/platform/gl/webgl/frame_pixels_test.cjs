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

// The colours of the room, the label and the background, as the program
// defines them: every other pixel is an atom's.
function sceneColours() {
  const header = fs.readFileSync(path.join(__dirname, '../../../../render/scene_colours.h'), 'utf8');
  const colours = [...header.matchAll(/=\s*\{(\d+),\s*(\d+),\s*(\d+)\}/g)].map((m) => m.slice(1, 4).map(Number));
  if (colours.length < 4) throw new Error('render/scene_colours.h names no colours');
  return colours;
}

// Pure black (the label's glyphs and the background) must match exactly:
// the glyphs are the same bitmaps at the same raster position. The room's
// faces are flat colours and match but for a corner pixel. The atoms:
// SwiftShader and Mesa's llvmpipe rasterise the same triangles with their
// own precision, so the colours interpolated across a sphere's triangles
// round apart by 1 here and there, by a few levels where the shading is
// steep at a sphere's rim, and pixels on a silhouette, where two spheres cut
// each other or at the room's corners fall to either side. Measured over
// these 42 frames: at most 24 % of the atoms' pixels apart by 1, at most
// 2.6 % by more (most by 2 to 4). On llvmpipe itself at most 0.14 % are
// apart by 1 and at most 3 pixels of a frame by more (where two spheres
// meet at equal depth).
const kTolerances = {
  swiftshader: { renderer: /SwiftShader/, offByOneShare: 0.3, furtherShare: 0.04, furtherAllowance: 20 },
  llvmpipe: { renderer: /llvmpipe/, offByOneShare: 0.005, furtherShare: 0.0005, furtherAllowance: 4 },
};

function compare(web, desktop, width, height, flat, tolerance) {
  let offByOne = 0, further = 0, largest = 0, atoms = 0, blackApart = 0;
  for (let i = 0; i < width * height; ++i) {
    const w = web.subarray(i * 3, i * 3 + 3), d = desktop.subarray(i * 3, i * 3 + 3);
    const isFlat = flat.some((c) => c[0] === d[0] && c[1] === d[1] && c[2] === d[2]);
    if (!isFlat) ++atoms;
    if ((w[0] + w[1] + w[2] === 0) !== (d[0] + d[1] + d[2] === 0)) ++blackApart;
    const apart = Math.max(Math.abs(w[0] - d[0]), Math.abs(w[1] - d[1]), Math.abs(w[2] - d[2]));
    largest = Math.max(largest, apart);
    if (apart === 1) ++offByOne;
    else if (apart > 1) ++further;
  }
  const share = (n) => (atoms ? (100 * n / atoms).toFixed(2) : '0') + ' %';
  return {
    withinTolerance: blackApart === 0 && offByOne <= tolerance.offByOneShare * atoms &&
      further <= tolerance.furtherShare * atoms + tolerance.furtherAllowance,
    text: `${atoms} atom pixels; ${offByOne} apart by 1 (${share(offByOne)}), ${further} by more ` +
      `(${share(further)}, largest ${largest}); ${blackApart} black in one only`,
  };
}

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error));
  process.exit(1);
});
