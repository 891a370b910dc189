// Self-viewing pages written by anipak --target=web, played in headless Chromium.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');
const {readPng} = require('./png');

const suite = support.suiteSetUp();

// Plays one pass as fast as it goes and compares the canvas with the export tool's frames.
for (const depth of [8, 16, 24]) {
  test(`the canvas ends on the exported last frame, ${depth} bits`, async () => {
    const name = `depth${depth}`;
    const expected = suite.fixtures.exportedFrames(name);
    const url = support.fileUrl(suite.fixtures.page(name), '/L1 /S0');
    const page = await support.openPage(suite.browser, url);
    const state = await support.waitForEnd(page);
    assert.equal(state.exitCode, 0, state.console.join('\n'));
    assert.equal(state.frames, expected.length, 'frames shown in one pass');
    assert.equal(state.title, `${name}.flc`);
    assert.equal(support.firstDifference(await support.canvasPixels(page), readPng(expected.at(-1))), null);
    assert.deepEqual(page.requests.map((u) => u.split('#')[0]), [url.split('#')[0]], 'no request but the page');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('Esc ends playback with exit code 0 and the timer line', async () => {
  const page = await support.openPage(suite.browser, support.fileUrl(suite.fixtures.page('depth8'), '/T'));
  await support.waitForFrames(page, 3);
  await page.keyboard.press('Escape');
  const state = await support.waitForEnd(page, 5000);
  assert.equal(state.exitCode, 0);
  assert.match(state.ending, /exit code 0/);
  assert.equal(state.console.length, 1);
  assert.match(state.console[0], /^timer=\d+$/);
  assert.ok(await page.$('#again'), 'an offer to play again');
  await page.close();
});

test('Space pauses, no frame comes for a second, and Space resumes', async () => {
  const page = await support.openPage(suite.browser, support.fileUrl(suite.fixtures.page('depth8'), '/S20'));
  await support.waitForFrames(page, 3);
  await page.keyboard.press('Space');
  await support.sleep(100);
  const paused = (await support.runState(page)).frames;
  await support.sleep(1000);
  assert.equal((await support.runState(page)).frames, paused, 'no new frame while paused');
  await page.keyboard.press('Space');
  await support.waitForFrames(page, paused + 5, 3000);
  await page.keyboard.press('Escape');
  assert.equal((await support.waitForEnd(page, 5000)).exitCode, 0);
  await page.close();
});

test('paused time is left out of the timer', async () => {
  // Four frames at 100 ms: about 400 ms of playing, with 1.5 s of pause inside. The clock counts
  // hundredths of a second, so each of the timer's readings may be up to 10 ms early.
  const page = await support.openPage(suite.browser, support.fileUrl(suite.fixtures.page('depth8'), '/L1 /S100 /T'));
  await support.waitForFrames(page, 1);
  await page.keyboard.press('Space');
  await support.sleep(1500);
  await page.keyboard.press('Space');
  const state = await support.waitForEnd(page, 5000);
  assert.equal(state.exitCode, 0);
  const timer = Number(/^timer=(\d+)$/.exec(state.console[0])[1]);
  assert.ok(timer >= 270 && timer < 1200, `timer=${timer}`);
  await page.close();
});

test('F and a double-click toggle full screen', async () => {
  const page = await support.openPage(suite.browser, support.fileUrl(suite.fixtures.page('depth8'), '/S20'));
  await support.waitForFrames(page, 2);
  const fullScreen = () => page.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : ''));
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 2000});
  assert.equal(await fullScreen(), 'stage');
  await page.keyboard.press('F');
  await page.waitForFunction(() => !document.fullscreenElement, {timeout: 2000});
  await page.mouse.click(50, 50, {clickCount: 2});
  await page.waitForFunction(() => document.fullscreenElement, {timeout: 2000});
  assert.equal(await fullScreen(), 'stage');
  await page.close();
});

test('a digit changes the speed', async () => {
  const page = await support.openPage(suite.browser, support.fileUrl(suite.fixtures.page('depth8'), '/S500'));
  await support.waitForFrames(page, 1);
  const start = (await support.runState(page)).frames;
  await support.sleep(1000);
  const slow = (await support.runState(page)).frames - start;
  assert.ok(slow <= 3, `${slow} frames in a second at 500 ms a frame`);
  await page.keyboard.press('1');
  await support.sleep(600);  // the key acts at the end of the frame being waited for
  const fastStart = (await support.runState(page)).frames;
  await support.sleep(500);
  const fast = (await support.runState(page)).frames - fastStart;
  assert.ok(fast >= 20, `${fast} frames in half a second without a delay`);
  await page.close();
});

// The messages the Linux program prints for the same animation are the page's console lines.
for (const [name, message] of [['wide', "Can't start correct graphics mode."], ['damaged', null]]) {
  test(`${name}: the page ends with the viewer's message`, async () => {
    const lines = suite.fixtures.linuxLines(name);
    if (message) assert.deepEqual(lines, [message]);
    assert.ok(lines.length > 0);
    const page = await support.openPage(suite.browser, support.fileUrl(suite.fixtures.page(name), '/L1 /S0'));
    const state = await support.waitForEnd(page, 5000);
    assert.deepEqual(state.console, lines);
    assert.equal(state.exitCode, 1);
    assert.match(state.ending, /exit code 1/);
    await page.close();
  });
}
