// The page for every person: the keyboard alone (keys to the drill only while it has the focus),
// taps and clicks on the drill's own screen, the text mirror that screen readers read, the end of
// a run, the page's two languages. In Chromium, or Firefox ESR with DREL_BROWSER=firefox.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const support = require('./browser_support.js');

let browser;
let server;
let base;

before(async () => {
  server = await support.serve(support.SITE, 0);
  base = 'http://127.0.0.1:' + server.port + '/';
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

async function open(query = '', viewport = { width: 1300, height: 1000 }, languages = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (languages) {
    await page.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, 'languages', { get: () => list });
      Object.defineProperty(navigator, 'language', { get: () => list[0] });
    }, languages);
  }
  await page.goto(base + '?clock=' + support.CLOCK + query);
  await support.settled(page);
  return { context, page };
}

async function expectScreen(page, keys) {
  const result = await support.compareCanvas(page, support.nativePicture(keys));
  assert.strictEqual(result.differing, 0, 'canvas against drel --png of ' + keys + ': ' +
    result.first);
}

async function press(page, key) {
  await page.keyboard.press(key);
  await support.settled(page);
}

// Where a text cell (0-based) of the drill's screen is on the page.
async function cellPoint(page, row, col) {
  return page.evaluate((r, c) => {
    const box = document.querySelector('.shown-picture').getBoundingClientRect();
    return { x: box.left + ((c + 0.5) / 80) * box.width, y: box.top + ((r + 0.5) / 25) * box.height };
  }, row, col);
}

// The answer box of question n (1 to 24), answer a (1 to 4), as cells of the drill's layout.
function boxCell(n, a) {
  return n <= 12 ? [n + 3, 51 + 2 * a] : [n - 9, 67 + 2 * a];
}

test('keys go to the drill only while it has the focus; Tab leaves it, Enter and Space press ' +
  'the focused control', async () => {
  const { context, page } = await open();
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'drill');
  await press(page, '3');
  // Tab leaves the drill for the on-screen keys; Shift+Tab comes back.
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => document.activeElement.dataset.key), 'char:1');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'drill');
  // Enter on "Keys" shows the key map; Space on "High contrast" switches the view; neither
  // reaches the drill.
  await page.focus('#keys-help');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('help').hidden, { timeout: 3000 });
  assert.match(await page.$eval('#help', (e) => e.textContent), /F9.*再挑戦/);
  await page.focus('#contrast');
  await page.keyboard.press(' ');
  await page.waitForFunction(() =>
    document.getElementById('contrast').getAttribute('aria-pressed') === 'true', { timeout: 3000 });
  assert.strictEqual(await page.$eval('#contrast-view', (e) => e.hidden), false);
  await page.keyboard.press(' ');
  await support.settled(page);
  await expectScreen(page, ['3']);
  // The focus is shown.
  await page.focus('#sample');
  await page.keyboard.press('Tab');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const outline = await page.$eval('#sample', (e) => getComputedStyle(e).outlineStyle);
  assert.strictEqual(outline, 'solid');
  await page.focus('#drill');
  // Tabs from the drill reach every control of the page and come round to the drill again.
  const reached = new Set();
  for (let i = 0; i < 40 && !reached.has('drill'); i++) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement.id ||
      document.activeElement.dataset.key || document.activeElement.tagName));
  }
  for (const id of ['bank-button', 'def-button', 'sample', 'screenshot', 'args', 'keys-help',
    'contrast', 'language', 'drill']) {
    assert.ok(reached.has(id), id + ' is reached by Tab: ' + [...reached]);
  }
  await context.close();
});

test('a tap or a click on the drill\'s own screen chooses, moves and presses its keys', async () => {
  const phone = { width: 390, height: 844, isMobile: true, hasTouch: !support.FIREFOX,
    deviceScaleFactor: 3 };
  for (const [viewport, touch] of [[{ width: 1300, height: 1000 }, false], [phone, !support.FIREFOX]]) {
    const { context, page } = await open('', viewport);
    const tap = async (row, col) => {
      const { x, y } = await cellPoint(page, row, col);
      if (touch) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
      await support.settled(page);
    };
    // Question 5, answer 3: four questions down, then 3; question 23's number: up past 24.
    await tap(...boxCell(5, 3));
    await expectScreen(page, ['down', 'down', 'down', 'down', '3']);
    await tap(boxCell(23, 1)[0], 64);
    await expectScreen(page, ['down', 'down', 'down', 'down', '3', 'up', 'up', 'up', 'up', 'up',
      'up']);
    // Tapping the chosen answer again takes it back (from another question too); the label 採点
    // marks the paper.
    await tap(...boxCell(5, 3));
    await tap(...boxCell(5, 3));
    await tap(23, 4);
    await expectScreen(page, ['down', 'down', 'down', 'down', '3', 'up', 'up', 'up', 'up', 'up',
      'up', 'down', 'down', 'down', 'down', 'down', 'down', '0', '3', 'f1']);
    assert.strictEqual(await page.evaluate(() => window.drel.marked.regulations), 0);
    // The on-screen keys are labelled as the screen labels them.
    const labels = await page.$$eval('#keys button[data-key^="name:f"]:not([hidden])',
      (list) => list.map((b) => b.textContent));
    assert.deepStrictEqual(labels, ['採点', 'Help', '試験', '練習', '↓', '再挑戦', '終了']);
    await context.close();
  }
});

test('screen readers get the question, its answer, and after marking the result', async () => {
  const { context, page } = await open();
  await press(page, 'ArrowDown');
  await press(page, '2');
  const announced = await page.$eval('#announce', (e) => [e.getAttribute('role'), e.textContent]);
  assert.strictEqual(announced[0], 'status');
  assert.match(announced[1], /^Question 2\. .*停電作業で短絡接地器具を取り付ける目的.*\(4\) 電線の盗難を防ぐため Chosen answer: 2\.$/);
  await press(page, 'F1');
  const mirror = await page.$eval('#mirror', (e) => e.innerText);
  assert.match(mirror, /Regulations 1 correct, engineering 0 correct\./);
  assert.match(mirror, /Question 2: Chosen answer: 2\. right\n/);
  assert.match(mirror, /残念でした。不合格です。 Not passed\./);
  assert.match(mirror, /Question 1: Chosen answer: none\. wrong, the answer is \d/);
  assert.match(mirror, /Question 24: Chosen answer: none\. wrong/);
  assert.match(await page.$eval('#announce', (e) => e.textContent), /Regulations 1 correct/);
  if (!support.FIREFOX) {
    // What the accessibility tree holds.
    const names = [];
    const walk = (node) => {
      if (node.name) names.push(node.name);
      for (const child of node.children || []) walk(child);
    };
    walk(await page.accessibility.snapshot({ interestingOnly: false }));
    const all = names.join('\n');
    assert.match(all, /Question 2/);
    assert.match(all, /停電作業で短絡接地器具を取り付ける目的/);
    assert.match(all, /Question 13: Chosen answer: none\. wrong/);
  }
  // The high-contrast view tells the marking by signs beside each question, and the correct box of
  // a wrong one by its shape.
  await page.click('#contrast');
  const view = await page.$eval('#contrast-view', (e) => e.innerText.replace(/\s+/g, ''));
  assert.strictEqual((view.match(/×/g) || []).length, 23);
  assert.strictEqual((view.match(/○/g) || []).length, 1);
  assert.strictEqual((view.match(/◆/g) || []).length, 23);
  await context.close();
});

test('the end of the drill: a panel with the result and a way to start again', async () => {
  const { context, page } = await open();
  await press(page, '1');
  await press(page, 'F1');
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.drel.ended !== null);
  const panel = await page.evaluate(() => ({
    hidden: document.getElementById('ended').hidden,
    status: document.getElementById('ended-status').textContent,
    result: document.getElementById('ended-result').textContent,
    focus: document.activeElement.id,
  }));
  assert.deepStrictEqual(panel, { hidden: false, status: 'The drill has ended.',
    result: panel.result, focus: 'again' });
  assert.match(panel.result, /^Regulations [01] correct, engineering 0 correct\. Not passed\.$/);
  await page.keyboard.press('Enter');
  await support.settled(page);
  await expectScreen(page, []);
  await context.close();
});

test('the page speaks Japanese to a Japanese browser, English to others, with a switch', async () => {
  const { context, page } = await open('', undefined, ['ja-JP', 'ja']);
  const texts = () => page.evaluate(() => [document.documentElement.lang,
    document.getElementById('sample').textContent, document.getElementById('files').textContent,
    document.getElementById('language').textContent]);
  assert.deepStrictEqual(await texts(), ['ja', '見本問題集', '見本問題集', 'English']);
  await press(page, 'ArrowDown');
  assert.match(await page.$eval('#announce', (e) => e.textContent), /^問2\. /);
  await page.click('#language');
  assert.deepStrictEqual(await texts(), ['en', 'Sample bank', 'sample bank', '日本語']);
  assert.match(await page.$eval('#announce', (e) => e.textContent), /^Question 2\. /);
  // Kept for the next visit.
  await page.reload();
  await support.settled(page);
  assert.deepStrictEqual(await texts(), ['en', 'Sample bank', 'sample bank', '日本語']);
  await context.close();
  const other = await open('', undefined, ['de-DE', 'de']);
  assert.strictEqual(await other.page.$eval('#sample', (e) => e.textContent), 'Sample bank');
  await other.context.close();
});

test('the drill fills the window at any size and zoom, never below a device pixel a pixel', async () => {
  // Laptops, a phone held either way, and a 1280 x 800 window zoomed to 200 % and 400 %.
  const sizes = [[1280, 800, 1], [1366, 768, 1], [1440, 900, 1], [1536, 864, 1], [1920, 960, 1],
    [390, 844, 3], [844, 390, 3], [640, 400, 2], [320, 200, 4]];
  for (const [width, height, ratio] of sizes) {
    const { context, page } = await open('', { width, height, deviceScaleFactor: ratio });
    const shown = await page.evaluate(() => {
      const box = document.querySelector('.shown-picture').getBoundingClientRect();
      return { width: box.width, height: box.height, left: box.left,
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth };
    });
    const what = width + 'x' + height + '@' + ratio + ': ' + JSON.stringify(shown);
    // Within the window's width, and at least 640 device pixels wide where the window has them.
    assert.ok(shown.width <= width + 0.5 && shown.scrollWidth <= width, what);
    assert.ok(shown.width * ratio >= Math.min(640, width * ratio) - 1, what);
    // Filling it: the width of the window, or the height that the page's bar and keys leave.
    const left = await page.evaluate(() => window.innerHeight -
      ['bar', 'keys'].reduce((h, id) => h + document.getElementById(id).offsetHeight, 0));
    // (Firefox's scroll bar takes its width from the window's.)
    assert.ok(shown.width >= shown.clientWidth * 0.97 ||
      shown.height >= Math.min(left, height) * 0.9, what);
    await context.close();
  }
});

test('forced colours: the high-contrast view takes the system\'s colours', {
  skip: support.FIREFOX && 'forced colours are emulated through Chromium\'s DevTools protocol',
}, async () => {
  const { context, page } = await open();
  // Straight through the protocol: puppeteer's own call does not know this feature.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setEmulatedMedia',
    { features: [{ name: 'forced-colors', value: 'active' }] });
  await press(page, '2');
  await page.click('#contrast');
  const colours = await page.evaluate(() => {
    const probe = document.createElement('span');
    probe.style.background = 'Highlight';
    document.body.appendChild(probe);
    const highlight = getComputedStyle(probe).backgroundColor;
    probe.remove();
    const current = document.querySelector('#contrast-view .current');
    return { forced: matchMedia('(forced-colors: active)').matches, highlight,
      current: current && getComputedStyle(current).backgroundColor };
  });
  assert.deepStrictEqual(colours, { forced: true, highlight: colours.highlight,
    current: colours.highlight });
  await context.close();
});
