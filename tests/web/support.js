// What the browser tests share: headless Chromium (Debian's, found on PATH) driven by
// puppeteer-core, the test-written animations and their pages, and reading a page's state.
// A machine without Chromium or without the installed node modules skips the tests (exit 77).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {before, after} = require('node:test');

const SKIP = 77;

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  skip('puppeteer-core is not installed (run scripts/setup, which runs npm ci in tests/web)');
}
const chromium = findOnPath(['chromium', 'chromium-browser']);
if (!chromium) skip('chromium is not installed');

const binDir = process.env.ANIPAK_BIN_DIR;
if (!binDir) throw new Error('ANIPAK_BIN_DIR must name the build\'s bin directory');
const bin = (name) => path.join(binDir, name);

// A fresh profile, and everything that could reach out switched off: this machine has no network.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'anipak-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// The animations, their pages, programs and the frames flicexport shows of one pass, in a fresh
// directory.
function makeFixtures() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'anipak-web-'));
  execFileSync(bin('make_web_animations'), [dir]);
  return {
    dir,
    flic: (name) => path.join(dir, `${name}.flc`),
    page(name) {
      execFileSync(bin('anipak'), ['--target=web', path.join(dir, `${name}.flc`)]);
      return path.join(dir, `${name.toUpperCase()}.HTML`);
    },
    program(name) {
      execFileSync(bin('anipak'), [path.join(dir, `${name}.flc`)]);
      return path.join(dir, `${name.toUpperCase()}.EXE`);
    },
    // The PNG files of every frame one pass shows, in order (exported once per animation).
    exportedFrames(name) {
      const out = path.join(dir, `${name}-frames`);
      if (!fs.existsSync(out)) {
        fs.mkdirSync(out);
        execFileSync(bin('flicexport'), ['--png', '--passes', '1', path.join(dir, `${name}.flc`), out]);
      }
      return fs.readdirSync(out).filter((f) => f.endsWith('.png')).sort().map((f) => path.join(out, f));
    },
    // The console lines the Linux program prints for the animation, with no picture shown.
    linuxLines(name) {
      const program = this.program(name);
      try {
        return execFileSync(program, ['/L1', '/S0'], {env: {...process.env, SDL_VIDEODRIVER: 'dummy'}})
          .toString().split('\n').filter(Boolean);
      } catch (e) {
        return e.stdout.toString().split('\n').filter(Boolean);
      }
    },
    remove() { fs.rmSync(dir, {recursive: true, force: true}); },
  };
}

// A page of its own, every request it makes recorded and every one but the page itself refused.
async function openPage(browser, url) {
  const page = await browser.newPage();
  page.requests = [];
  page.errors = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    page.requests.push(request.url());
    if (request.url().split('#')[0] === url.split('#')[0]) request.continue();
    else request.abort();
  });
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  await page.goto(url);
  return page;
}

const fileUrl = (file, fragment = '') => `file://${file}${fragment ? '#' + encodeURIComponent(fragment) : ''}`;

// The run's state as the page shows it.
function runState(page) {
  return page.evaluate(() => {
    const run = window.anivuRun;
    return {
      frames: run ? run.frames : 0,
      ended: run ? run.ended : false,
      exitCode: run ? run.exitCode : null,
      console: document.getElementById('console').textContent.split('\n').filter(Boolean),
      ending: document.getElementById('ending').hidden ? '' : document.getElementById('exit').textContent,
      title: document.title,
      picker: !document.getElementById('picker').hidden,
    };
  });
}

async function waitForEnd(page, timeout = 15000) {
  await page.waitForFunction(() => window.anivuRun && window.anivuRun.ended, {timeout, polling: 50});
  return runState(page);
}

async function waitForFrames(page, frames, timeout = 10000) {
  await page.waitForFunction((n) => window.anivuRun && window.anivuRun.frames >= n, {timeout, polling: 20}, frames);
}

// The canvas's pixels at its own size.
async function canvasPixels(page) {
  const {width, height, data} = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return {width, height, rgba: Buffer.from(data, 'base64')};
}

// Where two pictures first differ, or null when they are equal.
function firstDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
  for (let i = 0; i < a.rgba.length; i++) {
    if (a.rgba[i] !== b.rgba[i]) {
      const pixel = i >> 2;
      const at = (p) => Array.from(p.rgba.subarray(pixel * 4, pixel * 4 + 4)).join(',');
      return `pixel (${pixel % a.width}, ${Math.floor(pixel / a.width)}): ${at(a)} against ${at(b)}`;
    }
  }
  return null;
}

// The set-up a test file shares: the fixtures and one browser, made before its tests and removed
// after them; `suite.browser` and `suite.fixtures` are set once the tests run.
function suiteSetUp() {
  const suite = {browser: null, fixtures: null};
  before(async () => {
    suite.fixtures = makeFixtures();
    suite.browser = await launch();
  });
  after(async () => {
    if (suite.browser) await suite.browser.close();
    if (suite.fixtures) suite.fixtures.remove();
  });
  return suite;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

module.exports = {suiteSetUp, launch, openPage, fileUrl, runState, waitForEnd, waitForFrames, canvasPixels,
                  firstDifference, sleep, bin};
