// The viewer page anivu.html: a FLIC or a self-viewing program opened through its file input.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');
const {readPng} = require('./png');

const suite = support.suiteSetUp();

const viewerPage = support.bin('web/anivu.html');

for (const [kind, depth, file] of [
  ['a FLIC', 8, (name) => suite.fixtures.flic(name)],
  ['a self-viewing program', 24, (name) => suite.fixtures.program(name)],
]) {
  test(`plays ${kind} given to its file input, reading nothing but the page`, async () => {
    const name = `depth${depth}`;
    const expected = suite.fixtures.exportedFrames(name);
    const url = support.fileUrl(viewerPage, '/L1 /S0');
    const page = await support.openPage(suite.browser, url);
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

test('a file opened while another plays replaces it: the first run stops', async () => {
  const page = await support.openPage(suite.browser, support.fileUrl(viewerPage, '/S50'));
  const input = await page.$('#file');
  await input.uploadFile(suite.fixtures.flic('depth8'));
  await support.waitForFrames(page, 3);
  await page.evaluate(() => { window.firstRun = window.anivuRun; });
  await input.uploadFile(suite.fixtures.flic('depth16'));
  await page.waitForFunction(() => window.anivuRun !== window.firstRun && window.anivuRun.frames >= 3,
                             {timeout: 5000, polling: 20});
  await page.waitForFunction(() => window.firstRun.ended, {timeout: 5000, polling: 20});
  assert.equal(await page.evaluate(() => window.firstRun.exitCode), 255);
  const state = await support.runState(page);
  assert.equal(state.title, 'depth16.flc');
  assert.equal(state.ending, '', 'the first run\'s end is not shown');
  await page.keyboard.press('Escape');
  assert.equal((await support.waitForEnd(page, 5000)).exitCode, 0);
  await page.close();
});

test('plays a FLIC dropped on the page', async () => {
  const url = support.fileUrl(viewerPage, '/L1 /S0');
  const page = await support.openPage(suite.browser, url);
  const bytes = require('fs').readFileSync(suite.fixtures.flic('depth8')).toString('base64');
  await page.evaluate((text) => {
    const binary = atob(text);
    const data = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], 'dropped.flc'));
    window.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer, cancelable: true}));
    window.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, cancelable: true}));
  }, bytes);
  const state = await support.waitForEnd(page);
  assert.equal(state.exitCode, 0, state.console.join('\n'));
  assert.equal(state.title, 'dropped.flc');
  assert.equal(state.frames, suite.fixtures.exportedFrames('depth8').length);
  assert.deepEqual(page.requests.map((u) => u.split('#')[0]), [url.split('#')[0]]);
  await page.close();
});
