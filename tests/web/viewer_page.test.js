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

// Drops `bytes` on the page as a file named `name`.
function drop(page, name, bytes) {
  return page.evaluate((fileName, text) => {
    const binary = atob(text);
    const data = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    window.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer, cancelable: true}));
    window.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, cancelable: true}));
  }, name, Buffer.from(bytes).toString('base64'));
}

test('plays a FLIC dropped on the page', async () => {
  const url = support.fileUrl(viewerPage, '/L1 /S0');
  const page = await support.openPage(suite.browser, url);
  await drop(page, 'dropped.flc', require('fs').readFileSync(suite.fixtures.flic('depth8')));
  const state = await support.waitForEnd(page);
  assert.equal(state.exitCode, 0, state.console.join('\n'));
  assert.equal(state.title, 'dropped.flc');
  assert.equal(state.frames, suite.fixtures.exportedFrames('depth8').length);
  assert.deepEqual(page.requests.map((u) => u.split('#')[0]), [url.split('#')[0]]);
  await page.close();
});

// A 1x1 GIF, as any tool writes one.
const gif = Buffer.from('R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==', 'base64');

// A dropped file that is not a FLIC gets the line "anivu FILE" writes for it; a cut FLIC plays,
// then the line that says so, as the programs do.
for (const [name, bytes, line] of [
  ['red.gif', () => gif, 'Error: red.gif is not a FLIC animation.'],
  ['page.html', () => Buffer.from('<!DOCTYPE html><html><title>t</title>' + ' '.repeat(200) + '</html>'),
   'Error: page.html is not a FLIC animation.'],
  ['cut.flc', () => require('fs').readFileSync(suite.fixtures.flic('cut')),
   'Warning: cut.flc is cut short: the file ends in frame 2 of 3.'],
]) {
  test(`${name} dropped on the page ends with its line and exit code 1`, async () => {
    const page = await support.openPage(suite.browser, support.fileUrl(viewerPage, '/L1 /S0'));
    await drop(page, name, bytes());
    const state = await support.waitForEnd(page, 5000);
    assert.deepEqual(state.console, [line]);
    assert.equal(state.exitCode, 1);
    assert.match(state.ending, /exit code 1/);
    assert.equal(state.picker, true, 'the file picker is back at the end');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// The file-picker bar leaves the picture alone while an animation plays; the pointer's moving
// and Esc bring it back.
test('the file picker hides while an animation plays', async () => {
  const page = await support.openPage(suite.browser, support.fileUrl(viewerPage, '/S50'));
  assert.equal((await support.runState(page)).picker, true, 'shown before a file is opened');
  await (await page.$('#file')).uploadFile(suite.fixtures.flic('depth8'));
  await support.waitForFrames(page, 3);
  assert.equal((await support.runState(page)).picker, false, 'hidden while playing');
  await page.mouse.move(20, 20);
  await page.mouse.move(40, 40);
  assert.equal((await support.runState(page)).picker, true, 'shown when the pointer moves');
  await page.waitForFunction(() => document.getElementById('picker').hidden, {timeout: 6000, polling: 100});
  await page.keyboard.press('Escape');
  const state = await support.waitForEnd(page, 5000);
  assert.equal(state.exitCode, 0);
  assert.equal(state.picker, true, 'shown at the end');
  await page.close();
});
