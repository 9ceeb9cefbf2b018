// The page's performance in headless Chromium, served from 127.0.0.1 with gzip:
// - what a first visit transfers (every response body, the service worker's copies included);
// - the first frame, from the start of the navigation;
// - the first key of a visit to the changed canvas, and keydown to the changed canvas of the keys
//   after it (the key event's time to the end of drawing its frame);
// - the CPU time of all of the browser's processes (the page's, the GPU's and the audio
//   service's, the browser's own) while the drill waits after a key, against the same browser
//   with a blank tab, and the page's main thread alone.
// Run after `cmake --workflow --preset web`: node web/bench.js [KEYS] (DREL_SITE names another
// build of the page; DREL_BENCH_IDLE_SECONDS the idle measurement's length). It takes about three
// minutes.
'use strict';

const fs = require('fs');
const support = require('./tests/browser_support.js');

const KEYS = Number(process.argv[2] || 400);
const FIRST_KEYS = 7;
// Idle CPU is a few ticks of the kernel's clock a second: measured over a minute by default.
const IDLE_SECONDS = Number(process.env.DREL_BENCH_IDLE_SECONDS || 60);
// How long a page is left before its idle time is measured: the browser's work after a load
// (compiling the program's optimised tier in the background, the service worker's install and
// its end) is over by then.
const SETTLE_SECONDS = 30;
const TICKS_PER_SECOND = 100;  // the kernel's USER_HZ, in which /proc counts CPU time

// The CPU ticks used so far by the process `root` and each process below it: pid -> ticks.
function treeTicks(root) {
  const parent = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8');
    } catch (e) {
      continue;  // gone meanwhile
    }
    // The fields after the command's name in parentheses: state ppid ... utime stime.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    cpu.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  const ticks = new Map();
  for (const [pid, used] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) {
        ticks.set(pid, used);
        break;
      }
      if (!parent.has(p)) break;
    }
  }
  return ticks;
}

// The share of one core that the browser's processes use over IDLE_SECONDS: what each process
// alive at the end used since the start (a process that ended meanwhile, such as the renderer of
// a closed tab, takes its ticks with it and is left out rather than counted negative).
async function browserCpu(browser) {
  const pid = browser.process().pid;
  const before = treeTicks(pid);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  let ticks = 0;
  for (const [p, used] of treeTicks(pid)) ticks += used - (before.get(p) || 0);
  return ticks / TICKS_PER_SECOND / ((Date.now() - start) / 1000);
}

async function blankTab(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto('about:blank');
  await new Promise((resolve) => setTimeout(resolve, SETTLE_SECONDS * 1000));
  const cpu = await browserCpu(browser);
  await context.close();
  return cpu;
}

// The first key of a fresh visit, several times: keydown to the changed canvas.
async function firstKeys(browser) {
  const server = await support.serve(support.SITE, 0);
  const times = [];
  for (let i = 0; i < FIRST_KEYS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1300, height: 1000 });
    await page.goto('http://127.0.0.1:' + server.port + '/?clock=' + support.CLOCK);
    await support.settled(page);
    await page.evaluate(() => {
      window.addEventListener('keydown', (e) => { window.benchKeyAt = e.timeStamp; }, true);
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.keyboard.press('ArrowDown');
    await support.settled(page);
    times.push(await page.evaluate(() => window.drel.lastFrameAt - window.benchKeyAt));
    await context.close();
  }
  server.server.close();
  return times.sort((a, b) => a - b);
}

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
  // Idle after the keys, as a person leaves the page: settled, then measured.
  await new Promise((resolve) => setTimeout(resolve, SETTLE_SECONDS * 1000));
  const before = await busy();
  const start = Date.now();
  const cpu = await browserCpu(browser);
  const idle = (await busy() - before) / ((Date.now() - start) / 1000);
  await context.close();
  server.server.close();
  return { latencies, idle, cpu };
}

async function main() {
  const browser = await support.launch();
  try {
    // The blank tab first, in the browser just started, before any page has run in it.
    const blank = await blankTab(browser);
    const visit = await firstVisit(browser);
    const first = await firstKeys(browser);
    const { latencies, idle, cpu } = await keysAndIdle(browser);
    const median = percentile(latencies, 0.5);
    const p95 = percentile(latencies, 0.95);
    const firstMedian = percentile(first, 0.5);
    const lines = [
      ['first visit transferred (gzip)', (visit.transferred / 1024).toFixed(0) + ' KB', '< 400 KB',
        visit.transferred < 400 * 1024],
      ['first frame after navigation start', visit.firstFrame.toFixed(0) + ' ms', '< 300 ms',
        visit.firstFrame < 300],
      ['  (load event at)', visit.loaded.toFixed(0) + ' ms', '', true],
      ['keydown to changed canvas, median', median.toFixed(2) + ' ms', '< 4 ms', median < 4],
      ['keydown to changed canvas, 95th percentile', p95.toFixed(2) + ' ms', '< 8 ms', p95 < 8],
      ['  (keys measured)', String(latencies.length), '', true],
      ['first key of a visit, median', firstMedian.toFixed(2) + ' ms', '< 4 ms', firstMedian < 4],
      ['first key of a visit, slowest', first[first.length - 1].toFixed(2) + ' ms', '< 8 ms',
        first[first.length - 1] < 8],
      ['  (each of ' + first.length + ')', first.map((t) => t.toFixed(1)).join(' '), '', true],
      ['browser CPU, page waiting after keys', (cpu * 100).toFixed(2) + ' %', '', true],
      ['browser CPU, a blank tab', (blank * 100).toFixed(2) + ' %', '', true],
      ['  page against blank tab', (cpu / blank).toFixed(2) + ' x', '< 1.2 x', cpu / blank < 1.2],
      ['main thread busy while waiting', (idle * 100).toFixed(2) + ' %', '< 1 %', idle < 0.01],
    ];
    for (const [what, value, target, met] of lines) {
      console.log(what.padEnd(44) + value.padStart(12) + '  ' + target.padEnd(9) +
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
