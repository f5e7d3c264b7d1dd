// The page against the browser viewers people already use, side by side in
// one run, in Debian's headless chromium with SwiftShader's WebGL: the
// program's first molecule as 104 spheres on a 525 x 530 canvas.
//   - first frame: each viewer's page alternates with a bare page that only
//     makes a WebGL context and clears it, PAIRS times, each load in a fresh
//     browser context (--fresh-browser: in a browser of its own, started for
//     it, whose GPU process starts with the page's first WebGL context); the
//     first frame is the first animation frame at
//     which the canvas shows more than the clear colour. Reported as the
//     median's ratio to the bare page's median.
//   - what the page loads, gzipped (level 9), every file the server sent.
//   - turning: frames per second at which the canvas changes while the
//     viewer spins its molecule, over 5 s.
//   - still: the main thread's time over 5 s with nothing moving.
// The peers are npm's 3dmol, ngl and molstar, which run_bench.sh installs
// into the build folder; they are served locally and the page never uses them.
//   bench/web/run_bench.sh [--pairs N] [--fresh-browser]
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const kWidth = 525;
const kHeight = 530;
const kSeconds = 5;

// The first molecule of kelvarin-xyz's output as PDB HETATM records, which
// every peer reads.
function firstMoleculePdb(xyzTool) {
  const lines = execFileSync(xyzTool, {encoding: 'utf8'}).split('\n');
  const count = Number(lines[0]);
  const records = [];
  for (let i = 0; i < count; i++) {
    const [element, x, y, z] = lines[2 + i].trim().split(/\s+/);
    const name = element.length === 1 ? ` ${element}  ` : `${element}  `;
    records.push('HETATM' + String(i + 1).padStart(5) + ' ' + name.padEnd(4) + ' MOL A   1    ' +
                 Number(x).toFixed(3).padStart(8) + Number(y).toFixed(3).padStart(8) +
                 Number(z).toFixed(3).padStart(8) + '  1.00  0.00          ' + element.padStart(2));
  }
  return {count, pdb: records.join('\n') + '\nEND\n'};
}

function page(title, head, body) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${title}</title>` +
         `<link rel="icon" href="data:,">${head}` +
         `<style>html,body{margin:0;background:#fff}#view{position:relative;width:${kWidth}px;` +
         `height:${kHeight}px}</style></head><body><div id="view"></div>${body}</body></html>`;
}

// Each viewer's page in `root`, with the molecule inline; returns their
// folders and how each starts and stops turning.
function writePages(root, site, peers, molecule) {
  const data = JSON.stringify(molecule.pdb);
  const copy = (from, to) => fs.copyFileSync(from, path.join(root, to));
  fs.mkdirSync(path.join(root, 'kelvarin'));
  for (const file of fs.readdirSync(site))
    fs.copyFileSync(path.join(site, file), path.join(root, 'kelvarin', file));
  fs.writeFileSync(path.join(root, 'bare.html'), page('bare', '',
      `<canvas id="c" width="${kWidth}" height="${kHeight}"></canvas><script>` +
      `const gl=document.getElementById('c').getContext('webgl2');gl.clearColor(0.2,0.3,0.4,1);` +
      `gl.clear(gl.COLOR_BUFFER_BIT);</script>`));
  copy(path.join(peers, '3dmol', 'build', '3Dmol-min.js'), '3Dmol-min.js');
  fs.writeFileSync(path.join(root, '3dmol.html'), page('3Dmol.js', '<script src="3Dmol-min.js"></script>',
      `<script>const v=$3Dmol.createViewer(document.getElementById('view'),{backgroundColor:'white'});` +
      `v.addModel(${data},'pdb');v.setStyle({},{sphere:{radius:1}});v.zoomTo();v.render();` +
      `window.benchSpin=(on)=>v.spin(on?'y':false);</script>`));
  copy(path.join(peers, 'ngl', 'dist', 'ngl.js'), 'ngl.js');
  fs.writeFileSync(path.join(root, 'ngl.html'), page('NGL', '<script src="ngl.js"></script>',
      `<script>const s=new NGL.Stage('view',{backgroundColor:'white'});` +
      `s.loadFile(new Blob([${data}],{type:'text/plain'}),{ext:'pdb'}).then((c)=>{` +
      `c.addRepresentation('spacefill',{radiusType:'size',radiusSize:1});c.autoView();});` +
      `window.benchSpin=(on)=>s.setSpin(on);</script>`));
  copy(path.join(peers, 'molstar', 'build', 'viewer', 'molstar.js'), 'molstar.js');
  copy(path.join(peers, 'molstar', 'build', 'viewer', 'molstar.css'), 'molstar.css');
  fs.writeFileSync(path.join(root, 'molstar.html'), page('Mol*',
      '<link rel="stylesheet" href="molstar.css"><script src="molstar.js"></script>',
      `<script>molstar.Viewer.create('view',{layoutIsExpanded:false,layoutShowControls:false,` +
      `layoutShowRemoteState:false,layoutShowSequence:false,layoutShowLog:false,` +
      `layoutShowLeftPanel:false,viewportShowExpand:false,viewportShowControls:false,` +
      `viewportShowSettings:false,viewportShowSelectionMode:false,viewportShowAnimation:false,` +
      `collapseLeftPanel:true}).then(async (viewer)=>{const p=viewer.plugin;` +
      `const d=await p.builders.data.rawData({data:${data}});` +
      `const t=await p.builders.structure.parseTrajectory(d,'pdb');` +
      `const m=await p.builders.structure.createModel(t);` +
      `const st=await p.builders.structure.createStructure(m);` +
      `const c=await p.builders.structure.tryCreateComponentStatic(st,'all');` +
      `await p.builders.structure.representation.addRepresentation(c,{type:'spacefill'});` +
      `window.benchSpin=(on)=>p.canvas3d.setProps({trackball:{animate:on?{name:'spin',` +
      `params:{speed:1}}:{name:'off',params:{}}}});});</script>`));
  return [
    {name: 'Kelvarin', url: 'kelvarin/index.html', spin: 'keys'},
    {name: 'NGL 2.5.0', url: 'ngl.html', spin: 'script'},
    {name: '3Dmol.js 2.5.5', url: '3dmol.html', spin: 'script'},
    {name: 'Mol* 5.6.1', url: 'molstar.html', spin: 'script'},
  ];
}

// Serves `root` and notes which files each page load fetched.
function serve(root) {
  const fetched = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    fetched.push(file);
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.css': 'text/css'};
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, fetched,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// Runs in each page before its scripts: every WebGL context keeps its
// drawing buffer, so that its pixels can be read after it was shown; at
// every animation frame the probe samples the largest canvas down to 32 x 32
// and notes the first frame that shows more than two colours (the bare
// page: any colour) and how often the picture changes.
function probe() {
  if (!HTMLCanvasElement.prototype.benchGetContext) {
    HTMLCanvasElement.prototype.benchGetContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
      if (/webgl/.test(kind))
        attributes = Object.assign({}, attributes, {preserveDrawingBuffer: true});
      return this.benchGetContext(kind, attributes);
    };
  }
  const sample = document.createElement('canvas');
  sample.width = sample.height = 32;
  const g = sample.getContext('2d', {willReadFrequently: true});
  window.bench = {first: null, changes: 0, last: ''};
  const tick = () => {
    const canvases = Array.from(document.querySelectorAll('canvas')).filter((c) => c !== sample);
    const canvas = canvases.sort((a, b) => b.width * b.height - a.width * a.height)[0];
    if (canvas && canvas.width > 0) {
      g.clearRect(0, 0, 32, 32);
      g.drawImage(canvas, 0, 0, 32, 32);
      const pixels = g.getImageData(0, 0, 32, 32).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4)
        if (pixels[i + 3]) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      const bare = location.pathname.endsWith('bare.html');
      if (window.bench.first === null && (bare ? colours.size >= 1 : colours.size > 2))
        window.bench.first = performance.now();
      const key = Array.from(pixels.slice(0, 4096)).join(',');
      if (window.bench.first !== null && key !== window.bench.last) {
        window.bench.changes++;
        window.bench.last = key;
      }
    }
    if (window.bench.probing !== false)
      requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// In a fresh browser context, or with `fresh` in a browser of its own, whose
// first WebGL context costs the GPU process's start as well.
async function firstFrame(browser, url, fresh, launchChromium) {
  if (fresh) {
    const own = await launchChromium();
    try {
      return await firstFrame(own.browser, url, false);
    } finally {
      await own.close();
    }
  }
  const context = await browser.createBrowserContext();
  try {
    const tab = await context.newPage();
    await tab.setViewport({width: 800, height: 700, deviceScaleFactor: 1});
    await tab.evaluateOnNewDocument(probe);
    await tab.goto(url);
    await tab.waitForFunction(() => window.bench && window.bench.first !== null,
                              {timeout: 120000, polling: 20});
    return await tab.evaluate(() => window.bench.first);
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function turningAndStill(browser, server, viewer) {
  const context = await browser.createBrowserContext();
  try {
    const tab = await context.newPage();
    await tab.setViewport({width: 800, height: 700, deviceScaleFactor: 1});
    await tab.evaluateOnNewDocument(probe);
    await tab.goto(server.url + viewer.url);
    await tab.waitForFunction(() => window.bench && window.bench.first !== null &&
                                    (window.benchSpin || document.querySelector('.kv-picture')),
                              {timeout: 120000, polling: 50});
    await new Promise((r) => setTimeout(r, 2000));
    // Still: nothing moves, and the probe itself stops.
    await tab.evaluate(() => { window.bench.probing = false; });
    const cdp = await tab.createCDPSession();
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics
        .find((m) => m.name === name).value;
    await new Promise((r) => setTimeout(r, 500));
    const still0 = await metric('ThreadTime');
    await new Promise((r) => setTimeout(r, kSeconds * 1000));
    const still = (await metric('ThreadTime')) - still0;
    await tab.evaluate(probe);
    await tab.evaluate(() => { window.bench.first = 0; });
    if (viewer.spin === 'keys') {
      await tab.focus('.kv-picture');
      await tab.keyboard.press('KeyR');
    } else {
      await tab.evaluate(() => window.benchSpin(true));
    }
    await new Promise((r) => setTimeout(r, 1000));
    const from = await tab.evaluate(() => window.bench.changes);
    await new Promise((r) => setTimeout(r, kSeconds * 1000));
    const fps = ((await tab.evaluate(() => window.bench.changes)) - from) / kSeconds;
    return {fps, still};
  } finally {
    await context.close();
  }
}

function gzippedSize(files) {
  let total = 0;
  for (const file of new Set(files))
    total += zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
  return total;
}

async function main() {
  const args = process.argv.slice(2);
  const pairsAt = args.indexOf('--pairs');
  const pairs = pairsAt >= 0 ? Number(args[pairsAt + 1]) : 11;
  const fresh = args.includes('--fresh-browser');
  const [site, xyzTool, peers] =
      args.filter((a, i) => !a.startsWith('--') && (pairsAt < 0 || i !== pairsAt + 1));
  const {launchChromium} = require('../../tests/support/browser/chromium.cjs');

  const molecule = firstMoleculePdb(xyzTool);
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarin-web-bench-'));
  let chromium;
  let server;
  try {
    const viewers = writePages(root, path.resolve(site), peers, molecule);
    server = await serve(root);
    chromium = await launchChromium();
    const rows = [];
    for (const viewer of viewers) {
      const bare = [];
      const own = [];
      let files = [];
      for (let i = 0; i < pairs; i++) {
        bare.push(await firstFrame(chromium.browser, server.url + 'bare.html', fresh, launchChromium));
        server.fetched.length = 0;
        own.push(await firstFrame(chromium.browser, server.url + viewer.url, fresh, launchChromium));
        files = server.fetched.slice();
      }
      const {fps, still} = await turningAndStill(chromium.browser, server, viewer);
      rows.push({viewer: viewer.name, bare: median(bare), first: median(own),
                 ratio: median(own) / median(bare), gzipped: gzippedSize(files), fps, still});
    }
    console.log(`${molecule.count} spheres, ${kWidth} x ${kHeight}, ${pairs} pairs, headless chromium ` +
                `(SwiftShader), each load in ${fresh ? 'a browser of its own' : 'a fresh browser context'}`);
    console.log('viewer            first frame  bare page  ratio  loads (gzip)  turning  still (5 s)');
    for (const r of rows) {
      console.log(`${r.viewer.padEnd(16)} ${r.first.toFixed(0).padStart(9)} ms ${r.bare.toFixed(0).padStart(7)} ms` +
                  ` ${r.ratio.toFixed(2).padStart(5)}x ${(r.gzipped / 1024).toFixed(0).padStart(9)} KiB` +
                  ` ${r.fps.toFixed(0).padStart(5)} fps ${(r.still * 1000).toFixed(0).padStart(7)} ms`);
    }
  } finally {
    if (chromium)
      await chromium.close();
    if (server)
      await server.close();
    fs.rmSync(root, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
