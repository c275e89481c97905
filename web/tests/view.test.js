// The 3-D view in a real browser (WebGL in headless Chromium): what its
// screenshots at 1280x720 and 1920x1080 show, the camera under keys, mouse
// drag and wheel, touch drag and pinch; pause, fast-forward, help and the
// overlay; the banners; and the files of a run in the view against
// roduzuz-batch, which differ only in the graphics lines; the live chart
// panel.
// Usage: node view.test.js BUILD_DIR (with SHOTS=DIR the screenshots are kept).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, openPage, nativeBatch, compareFiles } = require('./browser');

const buildDir = path.resolve(process.argv[2]);
const shots = process.env.SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'roduzuz-shots-'));
fs.mkdirSync(shots, { recursive: true });
const keepShots = Boolean(process.env.SHOTS);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function startView(page) {
  await page.click('#run');
  await page.waitForFunction(() => roduzuzView.state() && roduzuzView.state().framesDrawn > 10, { timeout: 30000 });
}

const camera = (page) => page.evaluate(() => roduzuzView.camera());
const viewState = (page) => page.evaluate(() => {
  const s = roduzuzView.state();
  return s && { paused: s.paused, steps: s.stepsPerFrame, time: s.figures.time, help: s.help, overlay: s.overlay,
    frames: s.framesDrawn };
});

// Shares of a screenshot's pixels: the sky's blue, the field's greens, the
// overlay's white text on its dark backing (in its top-left corner), and the
// number of distinct colours.
async function looks(page, name) {
  const file = path.join(shots, name);
  const data = await page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
  return page.evaluate(async (png) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    let sky = 0, green = 0, white = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      const [r, g, b] = [d[i], d[i + 1], d[i + 2]];
      if (Math.abs(r - 102) < 4 && Math.abs(g - 102) < 4 && Math.abs(b - 230) < 4) sky++;
      if (g > r + 15 && g > b + 15) green++;
      colours.add((r << 16) | (g << 8) | b);
    }
    const corner = ctx.getImageData(0, 0, Math.round(c.width * 0.12), Math.round(c.height * 0.2)).data;
    for (let i = 0; i < corner.length; i += 4) if (corner[i] > 240 && corner[i + 1] > 240 && corner[i + 2] > 240) white++;
    const n = d.length / 4;
    return { width: img.width, height: img.height, sky: sky / n, green: green / n, cornerWhite: white, colours: colours.size };
  }, data);
}

function assertScene(look, width, height) {
  assert.strictEqual(look.width, width);
  assert.strictEqual(look.height, height);
  assert.ok(look.sky > 0.005 && look.sky < 0.5, `sky share ${look.sky}`);
  assert.ok(look.green > 0.3, `field share ${look.green}`);
  assert.ok(look.cornerWhite > 200, `overlay text pixels ${look.cornerWhite}`);
  assert.ok(look.colours > 500, `distinct colours ${look.colours}`);
}

async function holdKey(page, key, ms) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Holds a camera key until a frame has read it (frames are slow on a loaded
// machine with software rendering), for at least ms.
async function holdCameraKey(page, key, ms) {
  const before = JSON.stringify(await camera(page));
  await page.keyboard.down(key);
  await sleep(ms);
  await page.waitForFunction((b) => JSON.stringify(roduzuzView.camera()) !== b, { timeout: 20000 }, before);
  await page.keyboard.up(key);
}

// Waits until the view has drawn n more frames.
async function frames(page, n) {
  const now = (await viewState(page)).frames;
  await page.waitForFunction((f) => roduzuzView.state().framesDrawn >= f, { timeout: 20000 }, now + n);
}

async function cameraInput(page, session) {
  let before = await camera(page);
  await holdCameraKey(page, 'ArrowLeft', 400);
  let after = await camera(page);
  assert.ok(after.targetAngle > before.targetAngle, 'Left turns the camera');
  before = after;
  await holdCameraKey(page, 'ArrowUp', 400);
  after = await camera(page);
  assert.ok(Math.hypot(after.targetX - before.targetX, after.targetY - before.targetY) > 5, 'Up moves forward');
  before = after;
  await holdCameraKey(page, 'k', 300);
  after = await camera(page);
  assert.ok(after.targetZ > before.targetZ, 'K raises the camera');
  before = after;
  await holdCameraKey(page, '.', 300);
  after = await camera(page);
  assert.ok(after.targetTilt > before.targetTilt, 'period tilts up');

  // Mouse: a drag to the left turns as Left does, a drag down tilts.
  before = await camera(page);
  await page.mouse.move(640, 360);
  await page.mouse.down();
  await page.mouse.move(600, 380, { steps: 5 });
  await page.mouse.up();
  after = await camera(page);
  assert.strictEqual(after.targetAngle, (Math.trunc(before.targetAngle) + 20) % 360, 'drag of 40 pixels left: 20 degrees');
  assert.strictEqual(after.targetTilt, Math.min(90, before.targetTilt + 10), 'drag of 20 pixels down: 10 degrees');
  before = after;
  await page.mouse.wheel({ deltaY: -100 });
  await sleep(100);
  after = await camera(page);
  assert.ok(Math.abs(Math.hypot(after.targetX - before.targetX, after.targetY - before.targetY) - 25) < 1e-6, 'a notch moves 25');

  // Touch: one finger drags, two pinch.
  const touch = (type, points) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  before = await camera(page);
  await touch('touchStart', [[500, 400]]);
  for (let x = 510; x <= 560; x += 10) await touch('touchMove', [[x, 400]]);
  await touch('touchEnd', []);
  await sleep(100);
  after = await camera(page);
  assert.strictEqual(after.targetAngle, ((Math.trunc(before.targetAngle) - 30) % 360), 'touch drag of 60 pixels right: -30 degrees');
  before = after;
  await touch('touchStart', [[600, 400], [700, 400]]);
  for (let d = 110; d <= 200; d += 10) await touch('touchMove', [[650 - d / 2, 400], [650 + d / 2, 400]]);
  await touch('touchEnd', []);
  await sleep(100);
  after = await camera(page);
  // 200 in all, in steps along a heading that may still be easing.
  const moved = Math.hypot(after.targetX - before.targetX, after.targetY - before.targetY);
  assert.ok(moved > 150 && moved < 200.001, `a pinch spreading 100 pixels moves 200 forward (${moved})`);
}

async function modes(page) {
  await page.keyboard.press('p');
  await frames(page, 1);
  const paused = await viewState(page);
  await frames(page, 3);
  const still = await viewState(page);
  assert.ok(paused.paused && still.time === paused.time, 'P pauses, frames go on');
  assert.strictEqual(await page.$eval('#viewPaused', (e) => e.hidden), false, 'PAUSED shows');
  await page.keyboard.press('p');
  await frames(page, 2);
  assert.ok((await viewState(page)).time > still.time, 'P resumes');

  await page.keyboard.press('+');
  assert.strictEqual((await viewState(page)).steps, 2);
  await page.keyboard.press('=');
  assert.strictEqual((await viewState(page)).steps, 5);
  await page.keyboard.press('-');
  assert.strictEqual((await viewState(page)).steps, 2);
  await frames(page, 1);
  assert.match(await page.$eval('#viewFigures', (e) => e.textContent), /\nSteps\/Frame 2$/);

  await page.keyboard.press('v');
  await page.waitForFunction(() => document.querySelector('#viewChart canvas') !== null);
  await page.waitForFunction(() => roduzuzView.state().live.points().time.length > 0, { timeout: 20000 });
  await frames(page, 1);
  const live = await page.evaluate(() => roduzuzView.state().live.points());
  assert.ok(live.time.length > 0 && live.n.length === live.time.length, 'V: the live chart has its points');
  assert.strictEqual(await page.$eval('#viewChart', (e) => e.hidden), false);
  await looks(page, 'view-chart.png');
  await page.keyboard.press('v');
  await frames(page, 1);
  assert.strictEqual(await page.$eval('#viewChart', (e) => e.hidden), true, 'V again hides it');

  await page.keyboard.press('h');
  assert.strictEqual(await page.$eval('#viewHelp', (e) => e.hidden), false, 'H shows the keys');
  await page.keyboard.press('h');
  await page.keyboard.press('o');
  await frames(page, 1);
  assert.strictEqual(await page.$eval('#viewFigures', (e) => e.hidden), true, 'O hides the overlay');
  await page.keyboard.press('o');
}

// The files of a run in the view are roduzuz-batch's, but for "Graphics: On"
// and "bGraphics = on".
function asBatchWrites(files) {
  const out = {};
  for (const [name, text] of Object.entries(files))
    out[name] = text.replace('\nGraphics: On\n', '\nGraphics: Off\n').replace('\nbGraphics = on\n', '\nbGraphics = off\n');
  return out;
}

// A browser without WebGL: Run says so (not as an invalid input), and the
// core is free for the next run.
async function withoutWebGl() {
  const browser = await launch(['--disable-webgl']);
  try {
    const page = await openPage(browser, '?seed=2&fSimEnd=10');
    await page.click('#run');
    await page.waitForFunction(() => !document.getElementById('error').hidden && !document.getElementById('run').disabled);
    assert.strictEqual(await page.$eval('#error', (e) => e.textContent), 'This browser has no WebGL 2.');
    assert.strictEqual(await page.$eval('#view', (e) => e.hidden), true);
    const files = await page.evaluate(() => roduzuz.batch('fSimEnd = 10\n', 2));
    assert.ok(files['Sim1 Population Data.txt']);
  } finally {
    await browser.close();
  }
}

async function main() {
  const browser = await launch();
  try {
    const page = await openPage(browser, '?seed=9&sFilename=View&fSimEnd=60&nReplicates=2',
      { width: 1280, height: 720, hasTouch: true });
    const session = await page.createCDPSession();
    await startView(page);
    assertScene(await looks(page, 'view-1280x720.png'), 1280, 720);
    await cameraInput(page, session);
    await modes(page);
    await page.setViewport({ width: 1920, height: 1080, hasTouch: true });
    await frames(page, 3);
    assertScene(await looks(page, 'view-1920x1080.png'), 1920, 1080);

    // A mode key held acts again once a second: + from 2 to 5 when pressed,
    // then on to 10 at least.
    assert.strictEqual((await viewState(page)).steps, 2);
    await holdKey(page, '+', 2500);
    assert.ok((await viewState(page)).steps >= 10, 'a held + goes on');

    // Fast forward to the end: the banner, then the files.
    for (let i = 0; i < 6; i++) await page.keyboard.press('+');
    await page.waitForFunction(() => !document.getElementById('viewBanner').hidden, { timeout: 60000 });
    assert.strictEqual(await page.$eval('#viewBanner', (e) => e.textContent), 'S I M U L A T I O N    C O M P L E T E');
    await looks(page, 'view-complete.png');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Run complete');
    const files = await page.evaluate(async () => {
      const out = {};
      for (const a of document.querySelectorAll('#files a')) out[a.dataset.file] = null;
      return Object.keys(out);
    });
    assert.ok(files.includes('View Info.txt'));
    const web = await page.evaluate(() => roduzuzApp.lastFiles());
    assert.match(web['View Info.txt'], /\nGraphics: On\n/);
    const native = nativeBatch(buildDir, 'sFilename = View\nfSimEnd = 60\nnReplicates = 2\n', 9);
    assert.deepStrictEqual(compareFiles(native, asBatchWrites(web), 'view run'), []);

    // Escape stops a run: the other banner, and the files of what was reached.
    await startView(page);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('viewBanner').hidden);
    assert.strictEqual(await page.$eval('#viewBanner', (e) => e.textContent), 'S I M U L A T I O N    T E R M I N A T E D');
    await page.mouse.click(300, 300);
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Run complete');
    assert.ok((await page.evaluate(() => roduzuzApp.lastFiles()))['View Population Data.txt']);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
    if (!keepShots) fs.rmSync(shots, { recursive: true, force: true });
  }
  await withoutWebGl();
  console.log('view: scene, camera, modes, banners and files as expected');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
