// The page in a real browser: the form's checks, filters and greyed fields,
// Load and Save, settings from the address, and a run without graphics whose
// downloads (one by one and as a zip) are compared byte for byte with
// roduzuz-batch; its charts and their PNGs; Stop.
// Usage: node page.test.js BUILD_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, openPage, nativeBatch, nativeRefusal, compareFiles, allowDownloads } = require('./browser');

const buildDir = path.resolve(process.argv[2]);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function fieldValue(page, key) {
  return page.$eval(`#f-${key}`, (e) => (e.type === 'checkbox' || e.type === 'radio' ? e.checked : e.value));
}

async function setField(page, key, value) {
  await page.$eval(`#f-${key}`, (e, v) => { e.value = v; }, value);
}

async function runAndWait(page) {
  await page.click('#run');
  await page.waitForFunction(() => /^(Run complete|Ready)$/.test(document.getElementById('status').textContent)
    && !document.getElementById('run').disabled, { timeout: 60000 });
}

// Each bad value gives the check's message as the batch tool has it; with two
// bad values, the first row in the table's order is named.
async function checksAndMessages(browser) {
  const cases = [
    [['nRoduzuz', '5']],
    [['fSimEnd', '25']],
    [['fMutationRate', '-1']],
    [['nReplicates', '9']],
    [['nOutputStep', '30']],
    [['nLNGSmall', '999']],
    [['sFilename', '']],
    [['nBlocksNumber', '0']],
    [['nLength', '1500']],
    [['fSimEnd', '25'], ['nRoduzuz', '5']],
  ];
  const page = await openPage(browser);
  for (const pairs of cases) {
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === 'yes');
    for (const [key, value] of pairs) await setField(page, key, value);
    await runAndWait(page);
    const shown = await page.$eval('#error', (e) => (e.hidden ? '' : e.textContent));
    const native = nativeRefusal(buildDir, pairs.map(([k, v]) => `${k}=${v}`));
    const expected = native.stderr.match(/(Invalid Input: .*)\n/);
    assert.ok(expected, `roduzuz-batch refuses ${JSON.stringify(pairs)}: ${native.stderr}`);
    assert.strictEqual(shown, expected[1], `message for ${JSON.stringify(pairs)}`);
  }
  assert.deepStrictEqual(page.errors, []);
  await page.close();
}

// Typing and pasting into the numeric fields, and deleting from them.
async function filters(browser) {
  const page = await openPage(browser);
  const typed = async (key, before, keys, paste) => {
    await setField(page, key, before);
    await page.focus(`#f-${key}`);
    await page.$eval(`#f-${key}`, (e) => e.setSelectionRange(e.value.length, e.value.length));
    if (paste) await page.keyboard.sendCharacter(keys);
    else await page.keyboard.type(keys);
    return fieldValue(page, key);
  };
  const cases = [
    // key, text before, typed, pasted?, expected
    ['nRoduzuz', '', '12a', false, '12'],       // a letter is refused on its own
    ['nRoduzuz', '', '1.5', false, '15'],       // a whole number refuses a point
    ['nRoduzuz', '', '-', false, ''],           // a minus into an empty field
    ['nRoduzuz', '', '-5', true, '-5'],         // pasted, it reads as a number
    ['nRoduzuz', '', '7x8', true, '7'],         // a paste goes in as far as it reads
    ['fMutationRate', '', '0.5e-3x', false, '0.53'],  // typed, "0.5e" does not read
    ['fMutationRate', '', '2.5e-3x', true, '2.5e-3'], // pasted, it does
    ['fMutationRate', '', '2..5', false, '2.5'],
    ['sFilename', '', 'a1.x', false, 'a1.x'],   // text fields take anything
  ];
  for (const [key, before, keys, paste, expected] of cases)
    assert.strictEqual(await typed(key, before, keys, paste), expected, `${key}: "${keys}" into "${before}"`);

  // A deletion that leaves something unreadable keeps the part that reads.
  await setField(page, 'fMutationRate', '1e5');
  await page.focus('#f-fMutationRate');
  await page.$eval('#f-fMutationRate', (e) => e.setSelectionRange(1, 1));
  await page.keyboard.press('Backspace');
  assert.strictEqual(await fieldValue(page, 'fMutationRate'), '');
  await setField(page, 'fMutationRate', '12e5');
  await page.$eval('#f-fMutationRate', (e) => e.setSelectionRange(1, 2));
  await page.keyboard.press('Backspace');
  assert.strictEqual(await fieldValue(page, 'fMutationRate'), '1e5');
  await page.close();
}

// The migration and bottleneck fields grey out with their switches, labels too.
async function greyedFields(browser) {
  const page = await openPage(browser);
  const state = () => page.evaluate(() => ['nMigrantNumber', 'fMigrantTime', 'fBottleneckTime', 'fBottleneckPercent']
    .map((k) => [document.getElementById('f-' + k).disabled,
      document.querySelector(`[data-label-of="${k}"]`).classList.contains('greyed')]));
  assert.deepStrictEqual(await state(), [[true, true], [true, true], [true, true], [true, true]]);
  await page.click('#f-bMigration');
  assert.deepStrictEqual(await state(), [[false, false], [false, false], [true, true], [true, true]]);
  await page.click('#f-bBottleneck');
  await page.click('#f-bMigration');
  assert.deepStrictEqual(await state(), [[true, true], [true, true], [false, false], [false, false]]);
  await page.close();
}

// Save writes the fields as they show, with the seed; Load fills them again
// (its seed too), and a bad file is named with its line.
async function loadAndSave(browser) {
  const page = await openPage(browser);
  const downloads = await allowDownloads(page);
  try {
    await setField(page, 'sFilename', 'Class 3');
    await setField(page, 'nRoduzuz', '120');
    await page.click('#f-bMigration');
    await page.click('#f-bBlocksRandom');
    await page.type('#seed', '42');
    await page.click('#save');
    const saved = fs.readFileSync(await downloads.waitForDownload('Class 3 Settings.txt'), 'utf8');
    assert.match(saved, /^# Roduzuz settings/);
    assert.match(saved, /\nsFilename = Class 3\nbGraphics = on\nnRoduzuz = 120\n/);
    assert.match(saved, /\nbBlocksEven = off\n/);
    assert.match(saved, /\nfMutationRate = 0\.100000\n/);
    assert.match(saved, /\nbMigration = on\n/);
    assert.match(saved, /\nseed = 42\n$/);
    // The batch tool takes the saved file as it is.
    const native = nativeBatch(buildDir, saved.replace('fSimEnd = 100', 'fSimEnd = 60'));
    assert.ok(native['Class 3 Settings.txt'], 'roduzuz-batch reads the saved file');

    // A value out of range: Save names it as Run does and writes nothing.
    await setField(page, 'nRoduzuz', '5');
    await page.click('#save');
    assert.strictEqual(await page.$eval('#error', (e) => e.textContent), 'Invalid Input: Bad number of vobbles given (10-500).');
    await sleep(300);
    assert.deepStrictEqual(fs.readdirSync(downloads.dir), ['Class 3 Settings.txt']);
    await setField(page, 'nRoduzuz', '120');

    const fresh = await openPage(browser);
    const before = await fresh.evaluate(() => roduzuzForm.values());
    assert.notStrictEqual(before.join('|'), (await page.evaluate(() => roduzuzForm.values())).join('|'));
    const input = await fresh.$('#loadFile');
    await input.uploadFile(path.join(downloads.dir, 'Class 3 Settings.txt'));
    await fresh.waitForFunction(() => document.getElementById('seed').value === '42');
    assert.deepStrictEqual(await fresh.evaluate(() => roduzuzForm.values()),
      await page.evaluate(() => roduzuzForm.values()));
    assert.strictEqual(await fieldValue(fresh, 'nMigrantNumber') !== null && await fresh.$eval('#f-nMigrantNumber', (e) => e.disabled), false);

    const bad = path.join(downloads.dir, 'typo.txt');
    fs.writeFileSync(bad, 'nRoduzuz = 40\nnRodzuz = 30\n');
    await (await fresh.$('#loadFile')).uploadFile(bad);
    await fresh.waitForFunction(() => !document.getElementById('error').hidden);
    assert.strictEqual(await fresh.$eval('#error', (e) => e.textContent), 'typo.txt:2: unknown key "nRodzuz"');
    // Reset to defaults: every field, the seed emptied.
    await fresh.click('#reset');
    assert.deepStrictEqual(await fresh.evaluate(() => roduzuzForm.values()), before);
    assert.strictEqual(await fresh.$eval('#seed', (e) => e.value), '');
    await fresh.close();
  } finally {
    downloads.remove();
  }
  await page.close();
}

// Settings and seed from the address; an unknown key is named.
async function fromAddress(browser) {
  const page = await openPage(browser, '?seed=7&nRoduzuz=300&bMigration=on&fMutationRate=0.5');
  assert.strictEqual(await fieldValue(page, 'nRoduzuz'), '300');
  assert.strictEqual(await fieldValue(page, 'fMutationRate'), '0.500000');
  assert.strictEqual(await fieldValue(page, 'bMigration'), true);
  assert.strictEqual(await page.$eval('#f-fMigrantTime', (e) => e.disabled), false);
  assert.strictEqual(await page.$eval('#seed', (e) => e.value), '7');
  await page.close();
  const typo = await openPage(browser, '?nRodzuz=3');
  assert.strictEqual(await typo.$eval('#error', (e) => e.textContent), 'Unknown key in the address: nRodzuz');
  await typo.close();
}

function isPng(file) {
  const bytes = fs.readFileSync(file);
  return bytes.length > 1000 && bytes.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));
}

// A run without graphics from the form, its downloads against roduzuz-batch,
// the zip read by unzip, the charts and the live chart.
async function runAndDownload(browser) {
  const query = '?bGraphics=off&seed=77&sFilename=Lesson&nReplicates=2&fSimEnd=60&nOutputStep=20&bMateBlue=on';
  const page = await openPage(browser, query);
  const downloads = await allowDownloads(page);
  try {
    await runAndWait(page);
    assert.strictEqual(await page.$eval('#status', (e) => e.textContent), 'Run complete');
    assert.strictEqual(await page.$eval('#timeText', (e) => e.textContent), 'Time 60 of 60');
    const names = await page.$$eval('#files a', (as) => as.map((a) => a.dataset.file));
    const web = {};
    for (const name of names) {
      await page.click(`#files a[data-file="${name}"]`);
      web[name] = fs.readFileSync(await downloads.waitForDownload(name), 'utf8');
    }
    const settings = 'sFilename = Lesson\nnReplicates = 2\nfSimEnd = 60\nnOutputStep = 20\nbMateBlue = on\n';
    const native = nativeBatch(buildDir, settings, 77);
    const problems = compareFiles(native, web, 'downloads');
    assert.deepStrictEqual(problems, []);

    await page.click('#zip');
    const zip = await downloads.waitForDownload('Lesson files.zip');
    const unpacked = path.join(downloads.dir, 'unzipped');
    execFileSync('unzip', ['-q', zip, '-d', unpacked]);  // checks every CRC-32
    const fromZip = {};
    for (const n of fs.readdirSync(unpacked)) fromZip[n] = fs.readFileSync(path.join(unpacked, n), 'utf8');
    assert.deepStrictEqual(compareFiles(native, fromZip, 'zip'), []);

    // Three chart pages: one panel of N, one per trait, one per rate; each
    // drawn (pixels on its canvases) and downloadable as a PNG.
    const panels = await page.$$eval('#charts figure', (fs) => fs.map((f) => f.querySelectorAll('canvas').length));
    assert.deepStrictEqual(panels, [1, 23, 8]);
    const inked = await page.$$eval('#charts canvas', (cs) => cs.every((c) => {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      for (let i = 3; i < d.length; i += 4) if (d[i] > 0) return true;
      return false;
    }));
    assert.ok(inked, 'every chart panel is drawn');
    for (const file of ['Lesson Plot N.png', 'Lesson Plot Alleles.png', 'Lesson Plot Rates.png']) {
      await page.click(`#charts button[data-file="${file}"]`);
      assert.ok(isPng(await downloads.waitForDownload(file)), file);
    }
    // The live chart followed the last replicate to its stop time.
    const live = await page.evaluate(() => roduzuzApp.livePoints());
    assert.strictEqual(live.replicate, 2);
    assert.deepStrictEqual(live.time.slice(0, 2), [1, 2]);
    assert.strictEqual(live.time[live.time.length - 1], 60);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    downloads.remove();
  }
  await page.close();
}

// Stop ends a long run early, with its files completed.
async function stop(browser) {
  const page = await openPage(browser, '?bGraphics=off&seed=3&fSimEnd=2000&nReplicates=8');
  await page.click('#run');
  await page.waitForFunction(() => /^Time [1-9]/.test(document.getElementById('timeText').textContent), { timeout: 30000 });
  await page.click('#stop');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Run complete', { timeout: 30000 });
  const files = await page.$$eval('#files a', (as) => as.map((a) => a.dataset.file));
  assert.ok(files.includes('Sim1 Population Data.txt') && files.includes('Sim1 Info.txt'), files.join(', '));
  const time = await page.$eval('#timeText', (e) => e.textContent);
  assert.notStrictEqual(time, 'Time 2000 of 2000');
  await page.close();
}

async function main() {
  const browser = await launch();
  try {
    for (const t of [checksAndMessages, filters, greyedFields, loadAndSave, fromAddress, runAndDownload, stop]) {
      await t(browser);
      console.log(`ok ${t.name}`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
