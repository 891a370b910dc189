// Frames/s of the web page in headless chromium: for each build (BUILDS, colon-separated build
// directories, run alternately RUNS times) and each FILE, anipak --target=web writes the page,
// which plays `/L<N> /S0 /T`, N doubled until the first build's page reports at least 500 ms;
// frames/s is the frames shown (frame 0, then N passes of records 1..frames) over the page's own
// timer line. Prints the median per build and file.
// Usage: BUILDS=build[:other] node bench/web_fps.js FILE...   (env: RUNS=5)
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../tests/web/node_modules/puppeteer-core'));

const builds = (process.env.BUILDS || path.join(__dirname, '../build')).split(':');
const runs = Number(process.env.RUNS || 5);
let passes = 1;
const files = process.argv.slice(2);
const frameCount = (file) => fs.readFileSync(file).readUInt16LE(6);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function playOnce(browser, page, frames) {
  const tab = await browser.newPage();
  await tab.goto(`file://${page}#${encodeURIComponent(`/L${passes} /S0 /T`)}`);
  await tab.waitForFunction(() => window.anivuRun && window.anivuRun.ended, {timeout: 300000, polling: 50});
  const text = await tab.evaluate(() => document.getElementById('console').textContent);
  await tab.close();
  const timer = Number((/timer=(\d+)/.exec(text) || [0, 0])[1]);
  return {timer, fps: timer > 0 ? (1 + passes * frames) * 1000 / timer : 0};
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'anipak-webfps-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'anipak-webfps-pages-'));
  for (const file of files) {
    const pages = builds.map((build, i) => {
      const dir = path.join(work, `${i}`);
      fs.mkdirSync(dir, {recursive: true});
      execFileSync(path.join(build, 'bin/anipak'), ['--target=web', file, `${dir}/`]);
      return path.join(dir, fs.readdirSync(dir)[0]);
    });
    for (passes = 1; passes < 65536 && (await playOnce(browser, pages[0], frameCount(file))).timer < 500;) passes *= 2;
    const rates = builds.map(() => []);
    for (let r = 0; r < runs; ++r) {
      for (let i = 0; i < builds.length; ++i) rates[i].push((await playOnce(browser, pages[i], frameCount(file))).fps);
    }
    console.log([path.basename(file).padEnd(24), `N ${passes}`, ...rates.map((v, i) => `${path.basename(path.resolve(builds[i]))} ${median(v).toFixed(1)}`)].join('  '));
    fs.rmSync(path.join(work), {recursive: true, force: true});
    fs.mkdirSync(work);
  }
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(work, {recursive: true, force: true});
})();
