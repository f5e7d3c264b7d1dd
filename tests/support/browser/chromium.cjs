// Debian's chromium, headless, driven through the DevTools protocol by
// puppeteer-core; its profile is a fresh folder that goes with it. WebGL
// comes from SwiftShader, Chromium's own software renderer, or, asked for,
// from Mesa's llvmpipe through ANGLE's EGL back end: the renderer the
// desktop build's offscreen tools draw with.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (scripts/install-deps.sh --web installs it)');
}

const kWebGlFlags = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  // Chromium keeps software GL drivers off its list unless told otherwise.
  llvmpipe: ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

// Resolves to { browser, close }; close ends the browser and removes its
// profile. `options.webgl` is 'swiftshader' (the default) or 'llvmpipe';
// `options.args` adds flags of chromium's, `options.viewport` sets the
// pages' viewport, and `options.puppeteer` is the client to use where it is
// not on NODE_PATH (the benchmarks install their own).
async function launchChromium(options = {}) {
  const webgl = options.webgl || 'swiftshader';
  if (!kWebGlFlags[webgl]) throw new Error(`no WebGL renderer called ${webgl}`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvarin-chromium-'));
  const args = [
    '--headless',
    ...kWebGlFlags[webgl],
    '--disable-gpu-sandbox',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...(options.args || []));
  const puppeteer = options.puppeteer || require('puppeteer-core');
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromiumOnPath(),
      ignoreDefaultArgs: true,
      args,
      pipe: true,
      ...(options.viewport ? { defaultViewport: options.viewport } : {}),
    });
  } catch (error) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    close: async () => {
      try {
        await browser.close();
      } finally {
        fs.rmSync(profile, { recursive: true, force: true });
      }
    },
  };
}

module.exports = { launchChromium, chromiumOnPath, kWebGlFlags };
