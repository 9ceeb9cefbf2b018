// The page's performance in headless Chromium, served from 127.0.0.1 with gzip:
// - what a first visit transfers (every response body, the service worker's copies included);
// - the first frame, from the start of the navigation;
// - keydown to the changed canvas (the key event's time to the end of drawing its frame);
// - the main thread's busy time while the drill waits for a key.
// Run after `cmake --workflow --preset web`: node web/bench.js [KEYS]
'use strict';

const support = require('./tests/browser_support.js');

const KEYS = Number(process.argv[2] || 400);
const IDLE_SECONDS = 10;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function firstVisit(browser) {
  const server = await support.serve(support.SITE, 0);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The browser itself started already: a first visit of the page, not of the browser.
  await page.goto('data:text/html,<p>ready</p>');
  await page.setViewport({ width: 1300, height: 1000 });
  await page.goto('http://127.0.0.1:' + server.port + '/?clock=' + support.CLOCK);
  await support.settled(page);
  const timing = await page.evaluate(() => ({
    firstFrame: window.drel.firstFrameAt,
    loaded: performance.getEntriesByType('navigation')[0].loadEventEnd,
  }));
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const transferred = server.stats.bytes;
  await context.close();
  server.server.close();
  return { transferred, ...timing };
}

async function keysAndIdle(browser) {
  const server = await support.serve(support.SITE, 0);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1300, height: 1000 });
  await page.goto('http://127.0.0.1:' + server.port + '/?clock=' + support.CLOCK);
  await support.settled(page);
  await page.evaluate(() => {
    window.addEventListener('keydown', (e) => { window.benchKeyAt = e.timeStamp; }, true);
  });
  const latencies = [];
  for (let i = 0; i < KEYS; i++) {
    // Down and up again: each key shows another question.
    await page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    await support.settled(page);
    const ms = await page.evaluate(() => window.drel.lastFrameAt - window.benchKeyAt);
    if (ms >= 0) latencies.push(ms);
  }
  latencies.sort((a, b) => a - b);

  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const before = await busy();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const idle = (await busy() - before) / ((Date.now() - start) / 1000);
  await context.close();
  server.server.close();
  return { latencies, idle };
}

async function main() {
  const browser = await support.launch();
  try {
    const visit = await firstVisit(browser);
    const { latencies, idle } = await keysAndIdle(browser);
    const median = percentile(latencies, 0.5);
    const p95 = percentile(latencies, 0.95);
    const lines = [
      ['first visit transferred (gzip)', (visit.transferred / 1024).toFixed(0) + ' KB', '< 400 KB',
        visit.transferred < 400 * 1024],
      ['first frame after navigation start', visit.firstFrame.toFixed(0) + ' ms', '< 300 ms',
        visit.firstFrame < 300],
      ['  (load event at)', visit.loaded.toFixed(0) + ' ms', '', true],
      ['keydown to changed canvas, median', median.toFixed(2) + ' ms', '< 4 ms', median < 4],
      ['keydown to changed canvas, 95th percentile', p95.toFixed(2) + ' ms', '< 8 ms', p95 < 8],
      ['  (keys measured)', String(latencies.length), '', true],
      ['main thread busy while waiting', (idle * 100).toFixed(2) + ' %', '< 1 %', idle < 0.01],
    ];
    for (const [what, value, target, met] of lines) {
      console.log(what.padEnd(44) + value.padStart(10) + '  ' + target.padEnd(9) +
        (target ? (met ? ' met' : ' MISSED') : ''));
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
