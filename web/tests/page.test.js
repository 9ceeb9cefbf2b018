// The page in a real browser (Debian's Chromium, or Firefox ESR with DREL_BROWSER=firefox): what
// it shows against the native drel's pictures, its keys and on-screen keys, its banks and
// definition files, the key click, offline use, and its messages for bad input.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const support = require('./browser_support.js');

const BANK_LIMIT = 32767 * 42 + 1;
const sampleBank = fs.readFileSync(path.join(support.ROOT, 'data', 'Drel.txt'));
// The sample with another title: a bank of one's own that shows as such.
const ownBank = Buffer.from(sampleBank);
ownBank.write('Mine', 0, 'latin1');
const clickDef = Buffer.from('B+\r\n');

let browser;
let server;
let base;

const fixtures = {
  '/fixtures/Mine.txt': (req, res) => res.writeHead(200).end(ownBank),
  '/fixtures/click.def': (req, res) => res.writeHead(200).end(clickDef),
};

before(async () => {
  server = await support.serve(support.SITE, 0, fixtures);
  base = 'http://127.0.0.1:' + server.port + '/';
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

// A fresh profile (no kept files, no service worker) with the page open at `query`.
async function open(query = '', viewport = { width: 1300, height: 1000 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(base + '?clock=' + support.CLOCK + query);
  await support.settled(page);
  return { context, page, errors };
}

async function expectScreen(page, keys, options) {
  const result = await support.compareCanvas(page, support.nativePicture(keys, options));
  assert.strictEqual(result.differing, 0, 'canvas against drel --png of ' + keys + ': ' +
    result.first);
}

// The native drel's options for a bank of one's own, which keeps its name on drive A:.
function mine(name, { args = [], files = {} } = {}) {
  return { args: ['/FA:\\' + name, ...args], files: { [name]: ownBank, ...files } };
}

async function press(page, key) {
  await page.keyboard.press(key);
  await support.settled(page);
}

const browserKeys = {
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', f1: 'F1', f2: 'F2',
  f7: 'F7', f8: 'F8', f9: 'F9', help: 'End', tab: 'Tab', space: ' ',
};

test('the canvas shows what drel --png shows for the same keys typed on the keyboard', async () => {
  const screens = [
    { keys: [] },
    { keys: ['3', 'down', '2', 'down', 'down', '4', 'up'] },
    { keys: ['1', 'down', '2', 'f1'] },
    { keys: ['down', 'help'] },
    { keys: ['a', 'f9'] },
    { args: ['/Q2'], keys: ['f7', 'right', 'right'] },
    { args: ['/G'], keys: ['2', 'down', 'space'] },
  ];
  for (const screen of screens) {
    const args = screen.args || [];
    const { context, page, errors } =
      await open(args.length ? '&args=' + encodeURIComponent(args.join(' ')) : '');
    for (const key of screen.keys) await press(page, browserKeys[key] || key);
    await expectScreen(page, screen.keys, { args });
    assert.deepStrictEqual(errors, []);
    await context.close();
  }
});

test('?marks draws the marking with its shapes, as drel --marks --png does', async () => {
  const keys = ['1', 'down', '2', 'f1'];
  const { context, page, errors } = await open('&marks');
  for (const key of keys) await press(page, browserKeys[key] || key);
  await expectScreen(page, keys, { args: ['--marks'] });
  assert.notDeepStrictEqual(support.nativePicture(keys, { args: ['--marks'] }),
    support.nativePicture(keys));
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('the on-screen keys type as the keyboard does, and stay in reach on a phone', async () => {
  const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
  const { context, page } = await open('', phone);
  const taps = [['char:3', '3'], ['name:down', 'down'], ['char:2', '2'], ['name:f1', 'f1']];
  for (const [token] of taps) {
    const button = await page.$('#keys button[data-key="' + token + '"]');
    const box = await button.boundingBox();
    assert.ok(box && box.x >= 0 && box.x + box.width <= phone.width &&
      box.y + box.height <= phone.height, token + ' is on the screen: ' + JSON.stringify(box));
    await button.tap();
    await support.settled(page);
  }
  await expectScreen(page, taps.map((t) => t[1]));
  const width = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width);
  assert.ok(width <= phone.width, 'the canvas fits the phone: ' + width);
  await context.close();
});

test('the drill fills the space: a whole scale where one fits, else sharp bilinear', async () => {
  for (const [viewport, want] of [
    [{ width: 1300, height: 1000 }, { scale: 2, whole: true }],
    [{ width: 1940, height: 1400 }, { scale: 3, whole: true }],
    [{ width: 700, height: 600 }, { scale: 1, whole: true }],
    [{ width: 1280, height: 800 }, { whole: false }],
  ]) {
    const { context, page } = await open('', viewport);
    const shown = await page.evaluate(() => {
      const c = document.querySelector('.shown-picture');
      return { id: c.id, width: c.clientWidth, height: c.clientHeight,
        rendering: getComputedStyle(c).imageRendering, layout: window.drel.layout };
    });
    if (want.whole) {
      assert.deepStrictEqual([shown.id, shown.width, shown.height, shown.rendering],
        ['canvas', 640 * want.scale, 400 * want.scale, 'pixelated'], JSON.stringify(viewport));
    } else {
      // Larger than any whole scale that fits, smoothed from a whole enlargement.
      assert.strictEqual(shown.id, 'smooth', JSON.stringify(shown));
      assert.ok(shown.layout.scale > 1.5 && !shown.layout.whole, JSON.stringify(shown));
      assert.strictEqual(await page.$eval('#smooth', (c) => c.width), 640 * 2);
    }
    await context.close();
  }
});

test('a bank picked is used, kept after a reload, and left for the sample', async () => {
  const dir = support.tempDir();
  const file = path.join(dir, 'Mine.txt');
  fs.writeFileSync(file, ownBank);
  const { context, page } = await open();
  const input = await page.$('#bank-file');
  await input.uploadFile(file);
  await page.waitForFunction(() => window.drel.bankName === 'Mine.txt');
  await support.settled(page);
  await expectScreen(page, [], mine('Mine.txt'));

  await page.reload();
  await support.settled(page);
  assert.strictEqual(await page.evaluate(() => window.drel.bankName), 'Mine.txt');
  await press(page, '2');
  await expectScreen(page, ['2'], mine('Mine.txt'));

  await page.click('#sample');
  await page.waitForFunction(() => window.drel.bankName === null && window.drel.frames > 0);
  await page.reload();
  await support.settled(page);
  assert.strictEqual(await page.evaluate(() => window.drel.bankName), null);
  await expectScreen(page, []);
  await context.close();
});

test('a bank dropped onto the page is used; the command line from the form', async () => {
  const { context, page } = await open();
  await page.evaluate((bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], 'Dropped.txt'));
    document.getElementById('stage').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [...ownBank]);
  await page.waitForFunction(() => window.drel.bankName === 'Dropped.txt');
  await support.settled(page);
  await expectScreen(page, [], mine('Dropped.txt'));

  await page.click('#args');
  await page.keyboard.type('/Q3');
  await page.click('#args-form button[type=submit]');
  await page.waitForFunction(() => location.search.includes('args=%2FQ3'));
  await support.settled(page);
  await press(page, 'F7');
  await expectScreen(page, ['f7'], mine('Dropped.txt', { args: ['/Q3'] }));
  await context.close();
});

// The download as the browser saves it (Chromium, through its DevTools protocol), or as the page
// hands it to the browser (Firefox: the link's name and the blob behind it): { name, png }.
async function download(page, context, click) {
  if (support.FIREFOX) {
    await page.evaluate(() => {
      window.downloaded = null;
      HTMLAnchorElement.prototype.click = function () {
        const name = this.download;
        fetch(this.href).then((r) => r.arrayBuffer()).then((bytes) => {
          window.downloaded = { name, bytes: Array.from(new Uint8Array(bytes)) };
        });
      };
    });
    await click();
    await page.waitForFunction(() => window.downloaded !== null, { timeout: 20000 });
    const got = await page.evaluate(() => window.downloaded);
    return { name: got.name, png: Buffer.from(got.bytes) };
  }
  const dir = support.tempDir();
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: dir, browserContextId: context.id, eventsEnabled: true });
  let name = null;
  cdp.on('Browser.downloadWillBegin', (e) => { name = e.suggestedFilename; });
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
    if (e.state !== 'inProgress') resolve(e.state);
  }));
  await click();
  const state = await Promise.race([done, new Promise((r) => setTimeout(() => r('none'), 20000))]);
  assert.strictEqual(state, 'completed', 'the download');
  const files = fs.readdirSync(dir);
  assert.deepStrictEqual(files, [name]);
  await cdp.detach();
  return { name, png: fs.readFileSync(path.join(dir, files[0])) };
}

test('the screenshot button downloads the 640 x 400 screen as a PNG', async () => {
  const { context, page } = await open();
  await press(page, '2');
  const { name, png } = await download(page, context, () => page.click('#screenshot'));
  assert.match(name, /^drel-\d{8}-\d{6}\.png$/);
  assert.deepStrictEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 400]);
  const result = await support.compareCanvas(page, png);
  assert.strictEqual(result.differing, 0, result.first);
  await expectScreen(page, ['2']);
  await context.close();
});

test('a bank and a definition file from URLs; the key click is scheduled as a tone', async () => {
  const { context, page } = await open('&bank=fixtures/Mine.txt&def=fixtures/click.def');
  assert.strictEqual(await page.evaluate(() => window.drel.bankName), 'Mine.txt');
  await press(page, '3');
  const tones = await page.evaluate(() => window.drel.tones);
  assert.ok(tones.length >= 1, 'a tone for the key');
  const last = tones[tones.length - 1];
  assert.ok(last.duration > 0 && last.duration < 1, 'its emulated length: ' + last.duration);
  assert.notStrictEqual(last.start, null, 'it was scheduled on the audio context');
  await expectScreen(page, ['3'], mine('Mine.txt', { files: { 'ZT.def': clickDef } }));
  // Silent again: the audio context rests.
  await page.waitForFunction(() => window.drel.audio === 'suspended', { timeout: 5000 });
  await context.close();
});

test('no audio until the program sounds the buzzer: the first key is as any other', async () => {
  const { context, page } = await open();
  for (const key of ['ArrowDown', '2', 'F1']) await press(page, key);
  assert.strictEqual(await page.evaluate(() => window.drel.audio), null);
  await context.close();
});

test('the drill\'s end is shown with its status', async () => {
  const { context, page } = await open();
  await press(page, 'q');
  await page.waitForFunction(() => window.drel.ended !== null);
  assert.strictEqual(await page.evaluate(() => window.drel.ended.status), 0);
  assert.strictEqual(await page.$eval('#ended', (e) => e.hidden), false);
  assert.strictEqual(await page.$eval('#ended-console', (e) => e.hidden), true);
  // Start again: a new run from the first screen.
  await page.click('#again');
  await support.settled(page);
  await expectScreen(page, []);
  await context.close();
});

test('bad input gets a message and loses nothing', async (t) => {
  await t.test('a file that is not a bank', async () => {
    const dir = support.tempDir();
    const file = path.join(dir, 'notes.txt');
    fs.writeFileSync(file, 'hello\r\n');
    const { context, page } = await open();
    await (await page.$('#bank-file')).uploadFile(file);
    await page.waitForFunction(() => window.drel.bankName === 'notes.txt');
    await support.settled(page);
    await expectScreen(page, [],
      { args: ['/FA:\\notes.txt'], files: { 'notes.txt': Buffer.from('hello\r\n') } });
    for (let i = 0; i < 4 && !(await page.evaluate(() => window.drel.ended)); i++) {
      await press(page, ' ');
    }
    assert.strictEqual(await page.evaluate(() => window.drel.ended.status), 1);
    assert.match(await page.$eval('#message', (e) => e.textContent),
      /“notes.txt” is not a question bank/);
    assert.match(await page.$eval('#ended-console', (e) => e.textContent), /Drel>/);
    // Nothing lost: the bank before it (the sample here) comes back, now and after a reload.
    await page.click('#again');
    await support.settled(page);
    assert.strictEqual(await page.evaluate(() => window.drel.bankName), null);
    await expectScreen(page, []);
    await page.reload();
    await support.settled(page);
    assert.strictEqual(await page.evaluate(() => window.drel.bankName), null);
    await context.close();
  });

  await t.test('a file larger than a bank can be, refused before loading', async () => {
    const dir = support.tempDir();
    const file = path.join(dir, 'huge.txt');
    fs.writeFileSync(file, Buffer.alloc(BANK_LIMIT + 1, 0x20));
    const { context, page } = await open();
    await (await page.$('#bank-file')).uploadFile(file);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await page.$eval('#message', (e) => e.textContent),
      /“huge.txt” is 1,376,216 bytes, larger than a question bank can be/);
    assert.strictEqual(await page.evaluate(() => window.drel.bankName), null);
    await press(page, '2');
    await expectScreen(page, ['2']);
    await context.close();
  });

  for (const [name, url, why] of [
    ['a URL the server does not have', 'fixtures/none.txt', /HTTP 404/],
    ['a URL nothing answers at', 'http://127.0.0.1:9/bank.txt', /could not be fetched/],
  ]) {
    await t.test(name, async () => {
      const { context, page } = await open('&bank=' + encodeURIComponent(url));
      const message = await page.$eval('#message', (e) => e.textContent);
      assert.match(message, /The question bank at .* could not be fetched/);
      assert.match(message, why);
      await expectScreen(page, []);
      await context.close();
    });
  }

  await t.test('a browser without WebAssembly', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(base);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await page.$eval('#message', (e) => e.textContent), /cannot run WebAssembly/);
    await context.close();
  });
});

test('the web app manifest names the page, its icons (a maskable one) and screenshots', async () => {
  const { context, page } = await open();
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const load = async (entry) => {
      const response = await fetch(new URL(entry.src, link.href));
      const type = response.headers.get('Content-Type');
      if (type !== 'image/png') return [entry.src, response.ok, type];
      // A PNG is as large as the manifest says.
      const image = await createImageBitmap(await response.blob());
      return [entry.src, response.ok, type, image.width + 'x' + image.height === entry.sizes];
    };
    return { id: m.id, name: m.name, start: m.start_url, display: m.display,
      icons: await Promise.all(m.icons.map(load)),
      maskable: m.icons.filter((i) => i.purpose === 'maskable').length,
      screenshots: await Promise.all(m.screenshots.map(load)),
      factors: m.screenshots.map((s) => s.form_factor) };
  });
  assert.deepStrictEqual(manifest, { id: './', name: 'Drel', start: './', display: 'standalone',
    icons: [['icon.svg', true, 'image/svg+xml'], ['icon-192.png', true, 'image/png', true],
      ['icon-512.png', true, 'image/png', true], ['icon-maskable-512.png', true, 'image/png', true]],
    maskable: 1,
    screenshots: [['screenshot-wide.png', true, 'image/png', true],
      ['screenshot-narrow.png', true, 'image/png', true]],
    factors: ['wide', 'narrow'] });
  await context.close();
});

test('html-validate and axe-core find nothing on the page', async () => {
  const { HtmlValidate } = require('html-validate');
  const report = await new HtmlValidate({ extends: ['html-validate:recommended'] })
    .validateFile(path.join(support.SITE, 'index.html'));
  const messages = report.results.flatMap((r) => r.messages.map((m) =>
    m.line + ':' + m.column + ' ' + m.ruleId + ': ' + m.message));
  assert.deepStrictEqual(messages, []);
  // axe-core in the page: the drill's first screen, marked, with the key map open and in the
  // high-contrast view.
  const { context, page } = await open();
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  await press(page, 'F1');
  await page.click('#keys-help');
  for (const contrast of [false, true]) {
    if (contrast) await page.click('#contrast');
    const violations = await page.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ['violations'] });
      return result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target).join(' '));
    });
    assert.deepStrictEqual(violations, [], 'high contrast ' + contrast);
  }
  await context.close();
});

test('the page loads again offline, with the server stopped', async () => {
  const own = await support.serve(support.SITE, 0);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto('http://127.0.0.1:' + own.port + '/?clock=' + support.CLOCK);
  await support.settled(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await new Promise((resolve) => {
    own.server.close(resolve);
    own.server.closeAllConnections();
  });
  await page.reload();
  await support.settled(page);
  await press(page, '4');
  await expectScreen(page, ['4']);
  await context.close();
});
