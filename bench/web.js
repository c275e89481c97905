// The browser edition against the native batch tool, side by side in one run:
// organism-steps per second of the WebAssembly core in headless Chromium
// (roduzuz.batch, start-up of the run included) and of roduzuz-batch (its
// process included), on the defaults and the dense configuration, by turns,
// the shortest wall time of each counting; then the 3-D view's frames per
// second at 1280x720 with the defaults. Prints a table; asserts nothing.
// Usage: node bench/web.js BUILD_DIR [--repeat N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, openPage } = require('../web/tests/browser');

const buildDir = path.resolve(process.argv[2] || 'build');
const repeatAt = process.argv.indexOf('--repeat');
const repeat = repeatAt > 0 ? Number(process.argv[repeatAt + 1]) : 3;

// The configurations of roduzuz-bench (seed 1).
const CONFIGS = {
  default: '',
  dense: ['nRoduzuz=500', 'nLength=3000', 'nWidth=3000', 'fSimEnd=200', 'nLNGSmall=73', 'nLNGMedium=36',
    'nLNGLarge=18', 'nSHTSmall=182', 'nSHTMedium=145', 'nSHTLarge=109', 'nSTRSmall=182', 'nSTRMedium=145',
    'nSTRLarge=110'].join('\n').replace(/=/g, ' = ') + '\n',
};

function nativeSeconds(settings) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roduzuz-bench-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'given.txt'), settings);
    const start = process.hrtime.bigint();
    execFileSync(path.join(buildDir, 'roduzuz-batch'), ['--settings', 'given.txt', '--seed', '1'],
      { cwd: dir, stdio: 'ignore' });
    return Number(process.hrtime.bigint() - start) / 1e9;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function wasmRun(page, settings) {
  return page.evaluate(async (text) => {
    const m = await roduzuz.core();
    const start = performance.now();
    await roduzuz.batch(text, 1);
    return { seconds: (performance.now() - start) / 1000, organismSteps: m.organismSteps() };
  }, settings);
}

async function viewFps(browser) {
  const page = await openPage(browser, '?seed=1', { width: 1280, height: 720 });
  await page.click('#run');
  await page.waitForFunction(() => roduzuzView.state() && roduzuzView.state().framesDrawn > 30, { timeout: 60000 });
  const at = () => page.evaluate(() => [performance.now(), roduzuzView.state().framesDrawn]);
  const a = await at();
  await new Promise((r) => setTimeout(r, 10000));
  const b = await at();
  await page.close();
  return ((b[1] - a[1]) / (b[0] - a[0])) * 1000;
}

async function main() {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    await wasmRun(page, 'fSimEnd = 10\n');  // the engine's first compile
    console.log(`seed 1; shortest wall time of ${repeat}, the two by turns; load average ${os.loadavg()[0].toFixed(1)}`);
    console.log('config     org-steps   native s  native org-st/s     wasm s    wasm org-st/s  wasm/native');
    for (const [name, settings] of Object.entries(CONFIGS)) {
      let native = Infinity, wasm = Infinity, organismSteps = 0;
      for (let i = 0; i < repeat; i++) {
        native = Math.min(native, nativeSeconds(settings));
        const w = await wasmRun(page, settings);
        wasm = Math.min(wasm, w.seconds);
        organismSteps = w.organismSteps;
      }
      console.log(`${name.padEnd(9)} ${String(organismSteps).padStart(10)} ${native.toFixed(3).padStart(10)} ` +
        `${(organismSteps / native / 1e6).toFixed(2).padStart(13)} M ${wasm.toFixed(3).padStart(10)} ` +
        `${(organismSteps / wasm / 1e6).toFixed(2).padStart(14)} M ${(native / wasm).toFixed(2).padStart(12)}`);
    }
    await page.close();
    console.log(`3-D view at 1280x720, defaults: ${(await viewFps(browser)).toFixed(1)} frames per second ` +
      `(load average ${os.loadavg()[0].toFixed(1)})`);
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
