// The web side of the robustness sweep: the viewer page (with the options /L2 /S0) in headless
// Chromium is given one file after another through its file input, and each run's end is written
// to RESULTS as "NAME CODE|FIRST LINE" ("NAME timeout|" when it did not end within BOUND seconds).
// Then a real sample must still play: "usable ok" (or "usable " and what happened instead).
// Usage: node web_sweep.js VIEWER_PAGE SET_DIR RESULTS BOUND SAMPLE NAME...
'use strict';
const fs = require('fs');
const path = require('path');
const support = require('../web/support');

const [viewerPage, setDir, resultsFile, bound, sample, ...names] = process.argv.slice(2);

// The file's run: its exit code and first console line, or null when it did not end in time.
async function play(page, input, file) {
  await page.evaluate(() => { window.anivuRun = null; });
  await input.uploadFile(file);
  try {
    const state = await support.waitForEnd(page, Number(bound) * 1000);
    return `${state.exitCode}|${state.console[0] || ''}`;
  } catch (e) {
    return null;
  }
}

(async () => {
  const browser = await support.launch();
  const page = await support.openPage(browser, support.fileUrl(viewerPage, '/L2 /S0'));
  const input = await page.$('#file');
  const lines = [];
  for (const name of names) {
    const result = await play(page, input, path.join(setDir, `${name}.FLC`));
    lines.push(`${name} ${result === null ? 'timeout|' : result}`);
    if (result === null) break;  // a run that does not end keeps the page: the rest cannot be told
  }
  const real = await play(page, input, sample);
  const errors = page.errors.length ? ` page errors: ${page.errors.join('; ')}` : '';
  lines.push(`usable ${real !== null && real.startsWith('0|') && !errors ? 'ok' : `${real}${errors}`}`);
  fs.writeFileSync(resultsFile, lines.join('\n') + '\n');
  await browser.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
