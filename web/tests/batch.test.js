// roduzuz.batch in a real browser against roduzuz-batch: a table of
// configurations compared file by file, byte for byte (the information file's
// date lines aside); refused settings and their messages; the queue; the seed.
// The page is the one of build-web/roduzuz-web.zip, unpacked and opened from
// disk with the network cut off.
// Usage: node batch.test.js BUILD_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, openPage, nativeBatch, nativeRefusal, compareFiles, SOURCE } = require('./browser');

const buildDir = require('path').resolve(process.argv[2]);

// Settings texts as settings files hold them, and the seed given beside them
// (undefined: the text's own "seed =" line).
const CONFIGURATIONS = [
  { name: 'defaults', text: '', seed: 1 },
  { name: 'three replicates with migration, seed in the text',
    text: 'sFilename = Trial\nnReplicates = 3\nfSimEnd = 200\nnOutputStep = 20\nbMigration = on\nfMigrantTime = 100\nseed = 2024\n' },
  { name: 'random blocks on a small field, mate choice by red',
    text: 'bBlocksEven = off\nnBlocksNumber = 60\nnLength = 1000\nnWidth = 1000\nbMateRed = on\nfSimEnd = 60\n', seed: 5 },
  { name: 'mutation, crossover and a bottleneck',
    text: 'fMutationRate = 3\nnCrossoverEvents = 7\nbBottleneck = on\nfBottleneckTime = 30\nfBottleneckPercent = 60\nfSimEnd = 80\n', seed: 11 },
  { name: 'some files off, reals with many digits, output every time unit',
    text: '# a comment\nsFilename = Two words\nbIndividualData = off\nbTrialPopDataCV = off\nfSimEnd = 10\nnOutputStep = 1\nfEnergyBasal = 0.0012345678901\nfEnergySensing = 3e-05\n', seed: 4294967295 },
  { name: 'the seed argument wins over the text',
    text: 'fSimEnd = 20\nseed = 99\n', seed: 3 },
];

// Values that fail their checks, in the order the table checks them.
const REFUSED = [
  'nRoduzuz = 5\n',
  'fSimEnd = 25\n',
  'fSimEnd = 100\nnOutputStep = 30\n',
  'nLNGSmall = 900\nnSHTSmall = 200\n',
  'sFilename = a/b\n',
  'bMigration = on\nfMigrantTime = 500\n',
  'nLength = 1000\nnWidth = 1000\nbBlocksEven = off\nnBlocksNumber = 71\n',
];

async function main() {
  const browser = await launch();
  const problems = [];
  const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'roduzuz-unzipped-'));
  try {
    execFileSync('unzip', ['-q', path.join(SOURCE, 'build-web', 'roduzuz-web.zip'), '-d', unpacked]);
    const page = await openPage(browser, '', undefined, { site: path.join(unpacked, 'site'), offline: true });

    for (const c of CONFIGURATIONS) {
      const web = await page.evaluate((t, s) => roduzuz.batch(t, s), c.text, c.seed);
      problems.push(...compareFiles(nativeBatch(buildDir, c.text, c.seed), web, c.name));
    }

    for (const text of REFUSED) {
      const native = nativeRefusal(buildDir, text.trim().split('\n').map((l) => l.replace(' = ', '=')));
      assert.strictEqual(native.status, 2, `roduzuz-batch refuses ${JSON.stringify(text)}`);
      const expected = native.stderr.match(/Invalid Input: (.*)\n/)[1];
      const got = await page.evaluate((t) => roduzuz.batch(t, 1).then(
        () => 'resolved', (e) => (e instanceof Error ? e.message : 'not an Error: ' + e)), text);
      if (got !== expected) problems.push(`refused ${JSON.stringify(text)}: "${got}" instead of "${expected}"`);
    }

    // A malformed text names the line, as a settings file's would.
    const malformed = await page.evaluate(() => roduzuz.batch('nRoduzuz = 40\nnRodzuz = 30\n').catch((e) => e.message));
    assert.strictEqual(malformed, 'settings:2: unknown key "nRodzuz"');

    // Calls made together run one after the other, each with its own result;
    // a refused one in between does not stop the queue.
    const queued = await page.evaluate(async () => {
      const a = roduzuz.batch('fSimEnd = 20\nsFilename = A\n', 1);
      const bad = roduzuz.batch('nRoduzuz = 1\n', 1).catch((e) => e.message);
      const b = roduzuz.batch('fSimEnd = 20\nsFilename = B\n', 2);
      const [fa, message, fb] = await Promise.all([a, bad, b]);
      return { a: fa, message, b: fb };
    });
    problems.push(...compareFiles(nativeBatch(buildDir, 'fSimEnd = 20\nsFilename = A\n', 1), queued.a, 'queued A'));
    problems.push(...compareFiles(nativeBatch(buildDir, 'fSimEnd = 20\nsFilename = B\n', 2), queued.b, 'queued B'));
    assert.strictEqual(queued.message, 'Bad number of vobbles given (10-500).');

    // Without any seed the clock gives one, written into the settings file.
    const unseeded = await page.evaluate(() => roduzuz.batch('fSimEnd = 10\n'));
    assert.match(unseeded['Sim1 Settings.txt'], /\nseed = \d+\n$/);

    assert.deepStrictEqual(page.errors, [], 'errors in the page');
    const elsewhere = page.requests.filter((u) => !u.startsWith('file://' + unpacked + '/') && !u.startsWith('data:'));
    assert.deepStrictEqual(elsewhere, [], 'the page asks only for its own files');
  } finally {
    await browser.close();
    fs.rmSync(unpacked, { recursive: true, force: true });
  }
  if (problems.length) {
    console.error(problems.join('\n'));
    process.exit(1);
  }
  console.log(`batch: ${CONFIGURATIONS.length} configurations and ${REFUSED.length} refusals as roduzuz-batch`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
