#!/usr/bin/env node
// The page against the browser's molecule viewers: npm's ngl, 3dmol and
// molstar (this folder's devDependencies, never the page's) and a bare page
// that only clears a WebGL context, served on 127.0.0.1 to Debian's headless
// chromium with SwiftShader, the first molecule as spheres on 525x530.
//
//   node bench/web/viewers/run_bench.mjs [--pairs N] [--motion-runs M] [--site DIR]
//       [--xyz TOOL] [--only ours,ngl,3dmol,molstar] [--webgl swiftshader|llvmpipe]
//       [--warm] [--shots DIR] [--json FILE] [--modules DIR]
//
// Each load has a fresh chromium and profile. N pairs (11) alternate each
// viewer with the bare page: the first frame is the first drawing whose canvas
// pixels show more than a clear, from navigation start; the ratio is the median
// of the pairs' ratios. Sizes are every response, gzipped by the bench. In the
// first M loads (3), once drawing has stopped: CPU over 5 s still (CDP's
// TaskDuration, and all chromium processes), then frames drawn per second
// while spinning. Ours is build-web/site/ (./scripts/web.sh --no-serve), left
// out when missing. This folder's packages are installed from its lock into
// build/web_viewers_bench/ (--modules DIR), outside the source tree, when missing there.
// --warm starts the GPU process before each measured load; --shots keeps each
// page's first frame as a PNG, to see that every viewer shows the molecule.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { firstMolecule, toPdb } from './molecule.mjs';
import { installProbe } from './probe.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..', '..');

function parseArguments(argv) {
  const options = {
    pairs: 11,
    motionRuns: 3,
    site: path.join(root, 'build-web', 'site'),
    xyz: path.join(root, 'build', 'tools', 'xyz', 'kelvarin-xyz'),
    only: null,
    shots: null,
    json: null,
    warm: false,
    webgl: 'swiftshader',
    modules: path.join(root, 'build', 'web_viewers_bench'),
  };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    const count = (name) => {
      const n = Number(value());
      if (!Number.isInteger(n) || n < 1) throw new Error(`${name} takes a whole number above 0`);
      return n;
    };
    switch (argv[i]) {
      case '--pairs': options.pairs = count('--pairs'); break;
      case '--motion-runs': options.motionRuns = count('--motion-runs'); break;
      case '--site': options.site = path.resolve(value()); break;
      case '--xyz': options.xyz = path.resolve(value()); break;
      case '--only': options.only = value().split(','); break;
      case '--shots': options.shots = path.resolve(value()); break;
      case '--json': options.json = path.resolve(value()); break;
      case '--warm': options.warm = true; break;
      case '--modules': options.modules = path.resolve(value()); break;
      case '--webgl':
        options.webgl = value();
        if (!kWebGlFlags[options.webgl]) throw new Error(`--webgl takes ${Object.keys(kWebGlFlags).join(' or ')}`);
        break;
      default: throw new Error(`unknown argument ${argv[i]}`);
    }
  }
  return options;
}

// Chromium started as the tests start it.
const { launchChromium, chromiumOnPath, kWebGlFlags } = createRequire(import.meta.url)(
  path.join(root, 'tests', 'support', 'browser', 'chromium.cjs'));

// Installs this folder's lock into `folder` unless that lock is there already.
function installPackages(folder) {
  const lock = fs.readFileSync(path.join(here, 'package-lock.json'));
  const installed = path.join(folder, 'package-lock.json');
  if (fs.existsSync(installed) && fs.readFileSync(installed).equals(lock) &&
      fs.existsSync(path.join(folder, 'node_modules', '.package-lock.json')))
    return;
  fs.mkdirSync(folder, { recursive: true });
  fs.copyFileSync(path.join(here, 'package.json'), path.join(folder, 'package.json'));
  fs.copyFileSync(path.join(here, 'package-lock.json'), installed);
  const npm = spawnSync('npm', ['ci', '--prefix', folder, '--no-audit', '--no-fund', '--ignore-scripts'], { stdio: 'inherit' });
  if (npm.status !== 0) throw new Error(`npm ci failed in ${folder}`);
}

const kClockTicks = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;
let modules = null;
const pkg = (name) => JSON.parse(fs.readFileSync(path.join(modules, name, 'package.json'), 'utf8'));

// The pages, each with how it is told to spin; `bare` is the floor.
function pages(options) {
  const list = [
    { key: 'bare', name: 'bare WebGL page', url: '/peers/bare.html', bare: true },
    {
      key: 'ours', name: 'Kelvarin (ours)', url: '/kelvarin/',
      spin: async (page) => {
        await page.focus('.kv-picture');
        await page.keyboard.press('KeyR');
      },
    },
    { key: 'ngl', name: `NGL ${pkg('ngl').version}`, url: '/peers/ngl.html' },
    { key: '3dmol', name: `3Dmol.js ${pkg('3dmol').version}`, url: '/peers/3dmol.html' },
    { key: 'molstar', name: `Mol* ${pkg('molstar').version}`, url: '/peers/molstar.html' },
  ];
  for (const p of list) {
    if (!p.spin && !p.bare) {
      p.spin = async (page) => {
        await page.waitForFunction(() => typeof window.benchSpin === 'function', { timeout: 30000 });
        await page.evaluate(() => window.benchSpin());
      };
    }
  }
  for (const key of options.only || []) {
    if (!list.some((p) => p.key === key && !p.bare))
      throw new Error(`--only takes ${list.filter((p) => !p.bare).map((p) => p.key).join(', ')}`);
  }
  let chosen = list.filter((p) => p.bare || !options.only || options.only.includes(p.key));
  if (!fs.existsSync(path.join(options.site, 'index.html'))) {
    console.log(`ours: no page in ${options.site} (./scripts/web.sh --no-serve builds it); measuring the peers only`);
    chosen = chosen.filter((p) => p.key !== 'ours');
  }
  return chosen;
}

// CPU seconds of each process in a process's tree, and chromium's kind of
// process (--type=gpu-process, renderer, ...), from /proc.
function treeCpuSeconds(rootPid) {
  const parents = new Map(), cpu = new Map(), kinds = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / kClockTicks);
      // Chromium rewrites its command line as one string, spaces between.
      const type = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8'));
      kinds.set(Number(entry), type ? type[1] : 'browser');
    } catch {
      // ended meanwhile
    }
  }
  const inTree = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 64; p = parents.get(p), ++hops) if (p === rootPid) return true;
    return false;
  };
  return new Map([...cpu].filter(([pid]) => inTree(pid)).map(([pid, t]) => [pid, { cpu: t, kind: kinds.get(pid) }]));
}

// The CPU seconds spent between two samples by the processes in both, of
// one kind or of all.
function cpuBetween(before, after, kind = null) {
  let seconds = 0;
  for (const [pid, p] of after) {
    if (before.has(pid) && (!kind || p.kind === kind)) seconds += p.cpu - before.get(pid).cpu;
  }
  return seconds;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// The q-quantile (0..1) by linear interpolation between the sorted values.
const quantile = (values, q) => {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return NaN;
  const at = q * (v.length - 1), low = Math.floor(at);
  return low + 1 < v.length ? v[low] + (at - low) * (v[low + 1] - v[low]) : v[low];
};
const median = (values) => {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v.length % 2 ? v[(v.length - 1) >> 1] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

function launch(puppeteer, webgl) {
  return launchChromium({
    puppeteer, webgl, args: ['--window-size=800,700'],
    viewport: { width: 800, height: 700, deviceScaleFactor: 1 },
  });
}

// Waits until the page has made no draw call for `quietMs`, at most `limitMs`.
async function untilStill(page, quietMs, limitMs) {
  const start = Date.now();
  let last = await page.evaluate(() => window.__bench.drawCalls), since = Date.now();
  while (Date.now() - start < limitMs) {
    await sleep(100);
    const now = await page.evaluate(() => window.__bench.drawCalls);
    if (now !== last) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return true;
    }
  }
  return false;
}

async function measureLoad(puppeteer, server, viewer, motion, shot, { warm, webgl }) {
  const chromium = await launch(puppeteer, webgl);
  const errors = [];
  try {
    // --warm: a bare page on another origin starts chromium's GPU process
    // first, so the measured load does not pay for it.
    if (warm) {
      const [first] = await chromium.browser.pages();
      await first.goto(server.url.replace('127.0.0.1', 'localhost') + '/peers/bare.html', { waitUntil: 'load' });
      await first.close();
    }
    server.take();

    const page = await chromium.browser.newPage();
    page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
    await page.evaluateOnNewDocument(installProbe, !!viewer.bare);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await page.goto(server.url + viewer.url, { waitUntil: 'load' });
    try {
      await page.waitForFunction(() => window.__bench.firstFrame !== null, { timeout: 60000, polling: 50 });
    } catch {
      throw new Error(`${viewer.name}: no first frame within 60 s${errors.length ? ` (${errors.join('; ')})` : ''}`);
    }
    const result = { firstFrame: await page.evaluate(() => window.__bench.firstFrame) };
    if (shot) {
      fs.mkdirSync(path.dirname(shot), { recursive: true });
      await page.screenshot({ path: shot, clip: { x: 0, y: 0, width: 800, height: 700 } });
    }
    if (motion) {
      result.settled = await untilStill(page, 1000, 15000);
      if (!result.settled) console.log(`${viewer.name}: still drawing 15 s after its first frame`);
      // The page's main thread (TaskDuration) and every chromium process,
      // in cores, and the probe's counts over one window.
      const sample = async () => ({
        task: (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value,
        cpu: treeCpuSeconds(chromium.browser.process().pid),
        counts: await page.evaluate(() => ({ ...window.__bench })),
        at: Date.now(),
      });
      const over = async (ms) => {
        const before = await sample();
        await sleep(ms);
        const after = await sample();
        const seconds = (after.at - before.at) / 1000;
        const rate = (key) => (after.counts[key] - before.counts[key]) / seconds;
        return {
          mainThread: (after.task - before.task) / seconds,
          allProcesses: cpuBetween(before.cpu, after.cpu) / seconds,
          gpuProcess: cpuBetween(before.cpu, after.cpu, 'gpu-process') / seconds,
          pageFrames: rate('pageFrames'),
          drawCalls: rate('drawCalls'),
          ticks: rate('ticks'),
          drawnTicks: rate('drawnTicks'),
        };
      };
      result.still = await over(5000);
      if (viewer.spin) await viewer.spin(page);
      await sleep(1000);
      await page.evaluate(() => window.__bench.start());
      const spin = await over(3000);
      await page.evaluate(() => window.__bench.stop());
      result.spinning = { display: spin.ticks, drawn: spin.drawnTicks, mainThread: spin.mainThread,
                          gpuProcess: spin.gpuProcess, allProcesses: spin.allProcesses };
    } else {
      await page.waitForNetworkIdle({ idleTime: 500, timeout: 15000 }).catch(() => {});
    }
    const responses = server.take();
    result.bytes = responses.reduce((sum, r) => sum + r.bytes, 0);
    result.gzipped = responses.reduce((sum, r) => sum + r.gzipped, 0);
    result.responses = responses;
    if (errors.length) throw new Error(`${viewer.name}: ${errors.join('; ')}`);
    return result;
  } finally {
    await chromium.close();
  }
}

function kb(bytes) {
  if (bytes >= 1e6) return `${(bytes / 1e6).toFixed(2)} MB`;
  return bytes >= 1e4 ? `${Math.round(bytes / 1000)} KB` : `${(bytes / 1000).toFixed(1)} KB`;
}

// One row a page: medians over its loads; the first-frame ratio is the median
// of each pair's own ratio, the display rate the bare page's frame rate.
function summary(chosen, runs) {
  const display = median(runs.bare.filter((r) => r.spinning).map((r) => r.spinning.display));
  return chosen.map((viewer) => {
    const rs = runs[viewer.key], motion = rs.filter((r) => r.still);
    const ratios = viewer.bare ? [1] : rs.map((r, i) => r.firstFrame / runs.pairedBare[viewer.key][i]);
    return {
      viewer,
      firstFrame: median(rs.map((r) => r.firstFrame)),
      ratio: median(ratios),
      ratioQuartiles: [quantile(ratios, 0.25), quantile(ratios, 0.75)],
      gzipped: median(rs.map((r) => r.gzipped)),
      bytes: median(rs.map((r) => r.bytes)),
      drawn: viewer.bare ? NaN : median(motion.map((r) => r.spinning.drawn)),
      pageRate: median(motion.map((r) => r.spinning.display)),
      spinMainThread: median(motion.map((r) => r.spinning.mainThread)),
      spinGpuProcess: median(motion.map((r) => r.spinning.gpuProcess)),
      spinAllProcesses: median(motion.map((r) => r.spinning.allProcesses)),
      display,
      mainThread: median(motion.map((r) => r.still.mainThread)),
      allProcesses: median(motion.map((r) => r.still.allProcesses)),
      stillFrames: median(motion.map((r) => r.still.pageFrames)),
      stillDraws: median(motion.map((r) => r.still.drawCalls)),
    };
  });
}

function table(rows) {
  const pct = (v) => `${(100 * v).toFixed(1)} %`;
  // Spinning and still: frames drawn and animation frames per second, and
  // CPU in cores of the main thread, the GPU process and all of chromium.
  const cells = [['page', 'first frame', '× bare', 'middle half', 'loads', 'gzipped',
                  'spin: drawn/s', 'rAF/s', 'main', 'GPU', 'all',
                  'still: main', 'all', 'rAF/s', 'draws/s']];
  for (const r of rows) {
    cells.push([
      r.viewer.name,
      `${Math.round(r.firstFrame)} ms`,
      `${r.ratio.toFixed(2)}×`,
      r.viewer.bare ? '-' : `${r.ratioQuartiles[0].toFixed(2)}-${r.ratioQuartiles[1].toFixed(2)}`,
      kb(r.bytes),
      kb(r.gzipped),
      r.viewer.bare ? '-' : r.drawn.toFixed(1),
      r.pageRate.toFixed(1),
      pct(r.spinMainThread),
      pct(r.spinGpuProcess),
      pct(r.spinAllProcesses),
      pct(r.mainThread),
      pct(r.allProcesses),
      r.stillFrames.toFixed(1),
      r.stillDraws.toFixed(1),
    ]);
  }
  const widths = cells[0].map((_, c) => Math.max(...cells.map((row) => row[c].length)));
  return cells.map((row) => row.map((cell, c) => (c ? cell.padStart(widths[c]) : cell.padEnd(widths[c])))
    .join('  ')).join('\n');
}

// The page's goals: ahead of every peer.
function targets(rows) {
  const ours = rows.find((r) => r.viewer.key === 'ours');
  if (!ours) return [];
  const mark = (ok) => (ok ? 'met' : 'NOT met');
  return [
    `first frame ≤ 1.4× the bare page: ${ours.ratio.toFixed(2)}×, ${mark(ours.ratio <= 1.4)}`,
    `everything loaded ≤ 150 KB gzipped: ${kb(ours.gzipped)}, ${mark(ours.gzipped <= 150000)}`,
    `turning at the display rate (${ours.display.toFixed(1)} fps): ${ours.drawn.toFixed(1)} fps, ` +
      mark(ours.drawn >= 0.95 * ours.display),
    `no work while still: ${ours.stillFrames.toFixed(1)} animation frames/s, ${ours.stillDraws.toFixed(1)} draws/s, ` +
      `main thread ${(100 * ours.mainThread).toFixed(1)} %, ${mark(ours.stillFrames === 0 && ours.stillDraws === 0)}`,
  ];
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  if (!fs.existsSync(options.xyz)) throw new Error(`no ${options.xyz}: build the tools first (cmake --build build)`);
  const molecule = firstMolecule(options.xyz);
  const script = Buffer.from(`<script>window.benchMolecule = ${JSON.stringify({ name: molecule.name, pdb: toPdb(molecule) })};</script>`);
  installPackages(options.modules);
  modules = path.join(options.modules, 'node_modules');
  const puppeteer = createRequire(path.join(options.modules, 'package.json'))('puppeteer-core');
  const chosen = pages(options);
  const server = await serve({
    '/peers/lib/3Dmol-min.js': path.join(modules, '3dmol', 'build', '3Dmol-min.js'),
    '/peers/lib/ngl.js': path.join(modules, 'ngl', 'dist', 'ngl.js'),
    '/peers/lib/molstar.js': path.join(modules, 'molstar', 'build', 'viewer', 'molstar.js'),
    '/peers/lib/molstar.css': path.join(modules, 'molstar', 'build', 'viewer', 'molstar.css'),
    '/peers/': path.join(here, 'pages'),
    '/kelvarin/': options.site,
  }, (file, bytes) => {
    if (!file.startsWith(path.join(here, 'pages') + path.sep)) return bytes;
    const text = bytes.toString('utf8');
    return text.includes('<!--MOLECULE-->') ? Buffer.from(text.replace('<!--MOLECULE-->', script)) : bytes;
  });
  console.log(`load average ${os.loadavg().map((v) => v.toFixed(1)).join(' ')} (${os.cpus().length} cores)`);
  console.log(`${molecule.name}, ${molecule.atoms.length} atoms; ${options.pairs} pairs, ` +
              `motion in the first ${options.motionRuns}; ${options.webgl}${options.warm ? ', GPU process woken first' : ''}; ` +
              `${spawnSync(chromiumOnPath(), ['--version'], { encoding: 'utf8' }).stdout.trim()}`);
  const runs = { bare: [], pairedBare: {} };
  try {
    for (const viewer of chosen) {
      if (viewer.bare) continue;
      runs[viewer.key] = [];
      runs.pairedBare[viewer.key] = [];
    }
    for (let pair = 0; pair < options.pairs; ++pair) {
      for (const viewer of chosen) {
        if (viewer.bare) continue;
        const motion = pair < options.motionRuns;
        const shot = options.shots && pair === 0 ? path.join(options.shots, `${viewer.key}.png`) : null;
        const order = pair % 2 ? ['viewer', 'bare'] : ['bare', 'viewer'];
        for (const which of order) {
          if (which === 'bare') {
            const bareMotion = motion && runs.bare.filter((r) => r.still).length < options.motionRuns;
            const r = await measureLoad(puppeteer, server, chosen[0], bareMotion, null, options);
            runs.bare.push(r);
            runs.pairedBare[viewer.key].push(r.firstFrame);
          } else {
            runs[viewer.key].push(await measureLoad(puppeteer, server, viewer, motion, shot, options));
          }
        }
        const last = runs[viewer.key].at(-1), bare = runs.pairedBare[viewer.key].at(-1);
        console.log(`pair ${pair + 1}/${options.pairs} ${viewer.name}: ${last.firstFrame.toFixed(0)} ms, ` +
                    `bare ${bare.toFixed(0)} ms (${(last.firstFrame / bare).toFixed(2)}×)`);
      }
    }
  } finally {
    await server.close();
  }
  const rows = summary(chosen, runs);
  console.log(`\nload average ${os.loadavg().map((v) => v.toFixed(1)).join(' ')} (${os.cpus().length} cores)\n`);
  console.log(table(rows));
  for (const line of targets(rows)) console.log(line);
  if (options.json) fs.writeFileSync(options.json, JSON.stringify(runs, null, 2));
}

main().catch((error) => {
  console.error(`run_bench: ${error.message}`);
  process.exit(1);
});
