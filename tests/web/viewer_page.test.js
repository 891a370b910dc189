// The viewer page anivu.html: a FLIC or a self-viewing program opened through its file input.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');
const {readPng} = require('./png');

let browser;
let fixtures;

before(async () => {
  fixtures = support.makeFixtures();
  browser = await support.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (fixtures) fixtures.remove();
});

const viewerPage = support.bin('web/anivu.html');

for (const [kind, depth, file] of [
  ['a FLIC', 8, (name) => fixtures.flic(name)],
  ['a self-viewing program', 24, (name) => fixtures.program(name)],
]) {
  test(`plays ${kind} given to its file input, reading nothing but the page`, async () => {
    const name = `depth${depth}`;
    const expected = fixtures.exportedFrames(name);
    const url = support.fileUrl(viewerPage, '/L1 /S0');
    const page = await support.openPage(browser, url);
    assert.equal((await support.runState(page)).title, 'ANIVU');
    const input = await page.$('#file');
    const opened = file(name);
    await input.uploadFile(opened);
    const state = await support.waitForEnd(page);
    assert.equal(state.exitCode, 0, state.console.join('\n'));
    assert.equal(state.frames, expected.length);
    assert.equal(state.title, require('path').basename(opened));
    assert.equal(support.firstDifference(await support.canvasPixels(page), readPng(expected.at(-1))), null);
    assert.deepEqual(page.requests.map((u) => u.split('#')[0]), [url.split('#')[0]], 'no request but the page');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
