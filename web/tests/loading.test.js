// Loading by URL within bounds (a slow server, a body without a length, a compressed body that
// inflates past the limit, a Shift-JIS name, a refused bank never kept) and releases that never
// mix builds for a returning visitor. In Chromium, or Firefox ESR with DREL_BROWSER=firefox.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const support = require('./browser_support.js');

const BANK_LIMIT = 32767 * 42 + 1;
const sampleBank = fs.readFileSync(path.join(support.ROOT, 'data', 'Drel.txt'));
const ownBank = Buffer.from(sampleBank);
ownBank.write('Mine', 0, 'latin1');
// 64 MB of blanks in 64 KB.
const bomb = zlib.gzipSync(Buffer.alloc(64 * 1024 * 1024, 0x20), { level: 9 });

let browser;
let server;
let base;
const waiting = [];  // responses of the slow server, ended after the tests
const streamed = { bytes: 0, closed: false };

const fixtures = {
  '/slow/bank.txt': (req, res) => waiting.push(res),
  // Blanks in chunks without a length, far past any bank, as long as the reader takes them.
  '/endless/bank.txt': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    const chunk = Buffer.alloc(64 * 1024, 0x20);
    const more = () => {
      while (streamed.bytes < 64 * 1024 * 1024) {
        streamed.bytes += chunk.length;
        if (!res.write(chunk)) {
          res.once('drain', more);
          return;
        }
      }
      res.end();
    };
    res.on('close', () => { streamed.closed = true; });
    more();
  },
  '/bomb/bank.txt': (req, res) => res.writeHead(200, { 'Content-Encoding': 'gzip',
    'Content-Length': bomb.length, 'Content-Type': 'text/plain' }).end(bomb),
  '/sjis/%96%E2%91%E8.txt': (req, res) => res.writeHead(200).end(ownBank),
  '/fixtures/notes.txt': (req, res) => res.writeHead(200).end('hello\r\n'),
};

before(async () => {
  server = await support.serve(support.SITE, 0, fixtures);
  base = 'http://127.0.0.1:' + server.port + '/';
  browser = await support.launch();
});

after(async () => {
  for (const res of waiting) res.destroy();
  if (browser) await browser.close();
  if (server) server.server.close();
});

async function open(query, { context = null, timeoutMs = 0 } = {}) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1300, height: 1000 });
  if (timeoutMs) {
    await page.evaluateOnNewDocument((ms) => { window.drelFetchTimeoutMs = ms; }, timeoutMs);
  }
  await page.goto(base + '?clock=' + support.CLOCK + query);
  await support.settled(page);
  return { context, page };
}

async function expectScreen(page, keys, options) {
  const result = await support.compareCanvas(page, support.nativePicture(keys, options));
  assert.strictEqual(result.differing, 0, 'canvas against drel --png of ' + keys + ': ' +
    result.first);
}

const message = (page) => page.$eval('#message', (e) => e.textContent);

test('a bank from a URL is bounded in time and size, and its name decoded', async (t) => {
  await t.test('a server that never answers: the sample runs, with a message', async () => {
    const { context, page } = await open('&bank=slow/bank.txt', { timeoutMs: 700 });
    assert.match(await message(page),
      /The question bank at slow\/bank.txt did not arrive within 1 seconds: the sample bank runs/);
    await expectScreen(page, []);
    await context.close();
  });

  await t.test('a body without a length is cut off at the limit', async () => {
    const { context, page } = await open('&bank=endless/bank.txt');
    assert.match(await message(page), /The question bank at endless\/bank.txt is larger than a question bank can be \(more than 1,376,215 bytes\)/);
    await expectScreen(page, []);
    // The page stopped reading: the server was not drained of its 64 MB.
    assert.ok(streamed.bytes < 32 * 1024 * 1024, streamed.bytes + ' bytes sent');
    await context.close();
  });

  await t.test('a compressed body that inflates past the limit', async () => {
    const { context, page } = await open('&bank=bomb/bank.txt');
    assert.match(await message(page), /The question bank at bomb\/bank.txt is larger than/);
    await expectScreen(page, []);
    await context.close();
  });

  await t.test('a Shift-JIS percent-encoded name', async () => {
    const { context, page } = await open('&bank=' + encodeURIComponent('sjis/%96%E2%91%E8.txt'));
    assert.strictEqual(await page.evaluate(() => window.drel.bankName), '問題.txt');
    assert.strictEqual(await message(page), '');
    await expectScreen(page, [], { args: ['/FA:\\問題.txt'], files: { '問題.txt': ownBank } });
    await context.close();
  });

  await t.test('a refused bank is said at once and never kept', async () => {
    const { context, page } = await open('&bank=fixtures/notes.txt');
    // At once: no key pressed.
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await message(page), /“notes.txt” is not a question bank the drill can read: Drel> 問題集テキストの行の長さが違うよぉ\(;_;\)/);
    assert.match(await message(page), /“Start again” goes back to the sample bank/);
    await page.close();
    // The next visit without ?bank= has the sample.
    const again = await open('', { context });
    assert.strictEqual(await again.page.evaluate(() => window.drel.bankName), null);
    await expectScreen(again.page, []);
    await context.close();
  });

  await t.test('a UTF-8 text is named as a source for drel-bank build', async () => {
    const dir = support.tempDir();
    const file = path.join(dir, 'source.txt');
    fs.writeFileSync(file, '電気の問題\n');
    const { context, page } = await open('');
    await (await page.$('#bank-file')).uploadFile(file);
    await page.waitForFunction(() => /drel-bank build/.test(
      document.getElementById('message').textContent));
    await context.close();
  });
});

test('a new release never mixes builds: it waits complete, then "new version: reload"', async () => {
  // A copy of the page that the test makes a new release of.
  const dir = path.join(support.tempDir(), 'site');
  fs.cpSync(support.SITE, dir, { recursive: true });
  let failWasm = false;
  const own = await support.serve(dir, 0, {
    '/drel.wasm': (req, res) => {
      if (failWasm) {
        res.writeHead(500).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': 'application/wasm', 'Cache-Control': 'no-cache' })
        .end(fs.readFileSync(path.join(dir, 'drel.wasm')));
    },
  });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const url = 'http://127.0.0.1:' + own.port + '/?clock=' + support.CLOCK;
  await page.goto(url);
  await support.settled(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const release = () => page.evaluate(async () => ({
    caches: (await caches.keys()).filter((k) => k.startsWith('drel-')),
    js: (await (await fetch('drel.js')).text()).includes('// the next release'),
    offered: !document.getElementById('update').hidden,
  }));
  const first = await release();
  assert.strictEqual(first.caches.length, 1);
  assert.deepStrictEqual([first.js, first.offered], [false, false]);

  // The next release, whose drel.wasm cannot be had: the old one goes on whole.
  fs.appendFileSync(path.join(dir, 'drel.js'), '\n// the next release\n');
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(/const RELEASE = '[^']*'/,
    "const RELEASE = 'next'"));
  failWasm = true;
  await page.reload();
  await support.settled(page);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepStrictEqual(await release(), { caches: first.caches, js: false, offered: false });

  // Now it can be had: it is offered, and only taken when asked for.
  failWasm = false;
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 10000 });
  const offered = await release();
  assert.deepStrictEqual([offered.js, offered.offered], [false, true]);
  await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
  await support.settled(page);
  assert.deepStrictEqual(await release(), { caches: ['drel-next'], js: true, offered: false });
  await context.close();
  own.server.close();
});
