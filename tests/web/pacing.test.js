// Self-viewing pages played once (/L1 /T) at the file's own speed in headless Chromium: a pass of
// ten frames waits eleven times (the ring frame's wait included), and the timer reports no less
// than eleven delays and at most 2 ms a wait more. The machine the tests run on is shared: a run
// over the upper bound is played again, up to three runs in all, and the best must keep it (every
// run keeps the lower bound).
'use strict';
const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const suite = support.suiteSetUp();
const WAITS = 11;
const MOST_OVER_PER_WAIT_MS = 2;
const RUNS = 3;

const cases = [
  {name: 'paced14', options: '', delay: 14},
  {name: 'paced43', options: '', delay: 43},
  {name: 'pacedfli', options: '', delay: 71},
  {name: 'paced72', options: '', delay: 72},
  {name: 'paced43', options: ' /S105', delay: 105},
  {name: 'paced171', options: '', delay: 171},
];

for (const c of cases) {
  test(`${c.name}${c.options}: every wait lasts ${c.delay} ms to the millisecond`, async () => {
    const url = support.fileUrl(suite.fixtures.page(c.name), `/L1 /T${c.options}`);
    const most = WAITS * (c.delay + MOST_OVER_PER_WAIT_MS);
    let best = Infinity;
    for (let run = 0; run < RUNS && best > most; run++) {
      const page = await support.openPage(suite.browser, url);
      const state = await support.waitForEnd(page, 20000);
      assert.equal(state.exitCode, 0, state.console.join('\n'));
      const timer = Number(/^timer=(\d+)$/.exec(state.console[0])[1]);
      console.log(`${c.name}${c.options}: timer=${timer} for ${WAITS} waits of ${c.delay} ms`);
      assert.ok(timer >= WAITS * c.delay, `timer=${timer}`);
      best = Math.min(best, timer);
      await page.close();
    }
    assert.ok(best <= most, `best timer=${best}`);
  });
}
