// Starts Debian's Chromium headless through puppeteer-core for the browser
// edition's tests, with a new empty profile that is removed at the end, and
// helpers shared by the tests: the site's address, the native batch tool's
// files for comparison.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const SOURCE = path.resolve(__dirname, '..', '..');
const SITE = path.join(SOURCE, 'build-web', 'site');

async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'roduzuz-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...extraArgs],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The site opened from disk (file://), with an optional query.
function siteUrl(query = '') {
  return 'file://' + path.join(SITE, 'index.html') + query;
}

// Opens the page and waits until the core is loaded and the form built.
// options.site: another copy of the site (a folder); options.offline: with
// the network cut off. page.requests lists every address the page asked for.
async function openPage(browser, query = '', viewport = { width: 1280, height: 900 }, options = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (options.offline) await page.setOfflineMode(true);
  const errors = [];
  const requests = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('request', (r) => requests.push(r.url()));
  page.requests = requests;
  const url = options.site ? 'file://' + path.join(options.site, 'index.html') + query : siteUrl(query);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === 'yes', { timeout: 30000 });
  page.errors = errors;
  return page;
}

// roduzuz-batch's files for a settings text (and a seed, when given), read
// into {name: contents}; or {status, stderr} when it refuses.
function nativeBatch(buildDir, settingsText, seed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roduzuz-native-'));
  try {
    fs.writeFileSync(path.join(dir, 'given.txt'), settingsText);
    const args = ['--settings', 'given.txt'];
    if (seed !== undefined) args.push('--seed', String(seed));
    try {
      execFileSync(path.join(buildDir, 'roduzuz-batch'), args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (e) {
      return { status: e.status, stderr: e.stderr.toString() };
    }
    const files = {};
    for (const name of fs.readdirSync(dir)) {
      if (name !== 'given.txt') files[name] = fs.readFileSync(path.join(dir, name), 'utf8');
    }
    return files;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// What roduzuz-batch prints for settings given as KEY=VALUE arguments that
// it refuses: {status, stderr}.
function nativeRefusal(buildDir, pairs) {
  try {
    execFileSync(path.join(buildDir, 'roduzuz-batch'), pairs, { cwd: os.tmpdir(), stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    return { status: e.status, stderr: e.stderr.toString() };
  }
  return { status: 0, stderr: '' };
}

// A file's text without the information file's two date lines.
function withoutDates(text) {
  return text.split('\n').filter((l) => !/^(Start|Stop) Date and Time/.test(l)).join('\n');
}

// Compares two file sets byte for byte (dates aside); returns the differences.
function compareFiles(expected, actual, what) {
  const problems = [];
  const names = (o) => Object.keys(o).sort().join(' | ');
  if (names(expected) !== names(actual)) {
    problems.push(`${what}: files ${names(actual)} instead of ${names(expected)}`);
    return problems;
  }
  for (const name of Object.keys(expected)) {
    if (withoutDates(expected[name]) !== withoutDates(actual[name])) problems.push(`${what}: "${name}" differs`);
  }
  return problems;
}

module.exports = { launch, siteUrl, openPage, nativeBatch, nativeRefusal, withoutDates, compareFiles, SITE, SOURCE };

// Downloads of the page go into a new folder; waitForDownload(name) resolves
// to the file's path once it is complete.
async function allowDownloads(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roduzuz-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  return {
    dir,
    async waitForDownload(name, timeoutMs = 15000) {
      const file = path.join(dir, name);
      const until = Date.now() + timeoutMs;
      while (Date.now() < until) {
        if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return file;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`no download "${name}" in ${dir}: ${fs.readdirSync(dir).join(', ')}`);
    },
    remove() { fs.rmSync(dir, { recursive: true, force: true }); },
  };
}
module.exports.allowDownloads = allowDownloads;
