// The learner's record on the page in a real browser: a marked paper kept in IndexedDB as the
// line the native drel records for the same keys, kept after a reload, shown in the panel with
// its chart, exported and imported (a line kept once, a damaged one skipped), and the review
// paper composed from it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const support = require('./browser_support.js');

let browser;
let server;
let base;

before(async () => {
  server = await support.serve(support.SITE, 0, {});
  base = 'http://127.0.0.1:' + server.port + '/';
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

async function open(context, query = '') {
  const page = await context.newPage();
  await page.setViewport({ width: 1300, height: 1000 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(base + '?clock=' + support.CLOCK + query);
  await support.settled(page);
  return { page, errors };
}

async function press(page, key) {
  await page.keyboard.press(key);
  await support.settled(page);
}

// The lines the page keeps, read from its IndexedDB.
function keptLines(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('drel-record', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const req = open.result.transaction('papers').objectStore('papers').getAll();
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    };
  }));
}

// The record the native drel makes of the same keys on the sample bank.
function nativeRecord(keys, args = []) {
  const dir = support.programDir();
  const history = path.join(dir, 'history.jsonl');
  execFileSync(support.NATIVE_DREL, ['--program-dir=' + dir, '--clock=' + support.CLOCK,
    '--keys=' + keys.concat(['q']).join(','), '--dump=/dev/null', '--history=' + history,
    ...args]);
  return JSON.parse(fs.readFileSync(history, 'utf8').trim());
}

// What a record says of the paper itself (not when, where or by which front end).
const paperOf = (r) => ({ mode: r.mode, title: r.bank.title, questions: r.questions,
  regulations: r.regulations, engineering: r.engineering, passed: r.passed });

test('a marked paper is recorded as drel records it, kept, shown, exported and imported',
  async () => {
    const context = await browser.createBrowserContext();
    const { page, errors } = await open(context);
    for (const key of ['3', 'ArrowDown', '2', 'End', 'ArrowDown', '4', 'F1']) await press(page, key);
    await page.waitForFunction(() => /Papers: 1\b/.test(
      document.getElementById('record-summary').textContent));
    let lines = await keptLines(page);
    assert.strictEqual(lines.length, 1);
    const kept = JSON.parse(lines[0]);
    assert.strictEqual(kept.frontend, 'page');
    assert.strictEqual(kept.bank.path, 'Drel.txt');
    assert.deepStrictEqual(paperOf(kept),
      paperOf(nativeRecord(['3', 'down', '2', 'help', 'down', '4', 'f1'])));
    assert.strictEqual(kept.questions[1].revealed, false);  // Help after it was answered
    assert.ok(kept.questions.slice(0, 3).every((q) => Number.isInteger(q.variant)));
    assert.strictEqual(kept.questions[5].variant, null);
    // The chart has a bar a series for the one day.
    assert.strictEqual(await page.$$eval('#record-chart rect', (r) => r.length), 3);
    assert.match(await page.$eval('#record-recent', (t) => t.textContent), /examination/);

    // Kept after a reload.
    await page.reload();
    await support.settled(page);
    await page.waitForFunction(() => /Papers: 1\b/.test(
      document.getElementById('record-summary').textContent));

    // Exported as the same line.
    const dir = support.tempDir();
    if (!support.FIREFOX) {
      // The download is watched through Chromium's DevTools protocol.
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior',
        { behavior: 'allow', downloadPath: dir, browserContextId: context.id, eventsEnabled: true });
      const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
        if (e.state !== 'inProgress') resolve(e.state);
      }));
      await page.click('#record button[data-i18n="record.export"]');
      assert.strictEqual(await done, 'completed');
      assert.strictEqual(fs.readFileSync(path.join(dir, 'drel-history.jsonl'), 'utf8'),
        lines[0] + '\n');
      await cdp.detach();
    }

    // Imported from another device: the line kept already once, a damaged line skipped.
    const other = JSON.parse(lines[0]);
    other.paper = 'p-from-the-phone';
    other.time = '2026-12-30T08:15:00+09:00';
    other.frontend = 'terminal';
    const file = path.join(dir, 'phone.jsonl');
    fs.writeFileSync(file, lines[0] + '\n' + JSON.stringify(other) + '\n{"time": 1\n');
    const input = await page.$('#record-file');
    await input.uploadFile(file);
    await page.waitForFunction(() => /1 papers added \(1 damaged/.test(
      document.getElementById('record-message').textContent));
    lines = await keptLines(page);
    assert.strictEqual(lines.length, 2);
    assert.match(await page.$eval('#record-summary', (p) => p.textContent), /Papers: 2\b/);
    assert.strictEqual(await page.$$eval('#record-chart rect', (r) => r.length), 6);
    assert.deepStrictEqual(errors, []);
    await context.close();
  });

test('the review paper comes from the record: the variant answered wrong first', async () => {
  const context = await browser.createBrowserContext();
  const { page, errors } = await open(context);
  // Question 1 of practice set 2 answered wrong two days ago, in the terminal: its variant 2 is
  // the one most due (a variant answered a moment ago is still fresh in FSRS's model).
  const wrong = nativeRecord(['4', 'f1'], ['/Q2']);
  wrong.time = new Date(Date.now() - 2 * 86400 * 1000).toISOString().replace(/\.\d+Z$/, '+00:00');
  assert.strictEqual(wrong.questions[0].variant, 2);
  assert.strictEqual(wrong.questions[0].right, false);
  const file = path.join(support.tempDir(), 'terminal.jsonl');
  fs.writeFileSync(file, JSON.stringify(wrong) + '\n');
  await (await page.$('#record-file')).uploadFile(file);
  await page.waitForFunction(() => /Papers: 1\b/.test(
    document.getElementById('record-summary').textContent));
  await page.click('#record button[data-i18n="record.review"]');
  await page.waitForFunction(() => window.drel.screen &&
    window.drel.screen.text(0, 0, 80).includes('練習Ａ'));
  await support.settled(page);
  // The program's own picks (FSRS) in the panel: question 1's variant 2, the rest new.
  await page.waitForFunction(() => document.querySelectorAll('#record-picks li').length === 24);
  const picks = await page.$$eval('#record-picks li', (items) => items.map((li) => li.textContent));
  assert.match(picks[0], /^Question 1: variant 2, recall \d+%$/);
  assert.strictEqual(picks[1], 'Question 2: variant 1, not yet seen');
  // Question 1 shows its variant 2 (the sample's second variant), as practice set 2 showed it.
  const review = await page.evaluate(() => window.drel.screen.questionLines().join('\n'));
  const practice = execFileSync(support.NATIVE_DREL, ['--clock=' + support.CLOCK,
    '--program-dir=' + support.programDir(), '--keys=dump,q', '/Q2'], { encoding: 'utf8' });
  assert.ok(practice.includes(review.split('\n')[1]), 'the review shows variant 2: ' + review);
  // Marked, the review is recorded as of the sample bank and its variant 2.
  await press(page, 'F1');
  await page.waitForFunction(() => /Papers: 2\b/.test(
    document.getElementById('record-summary').textContent));
  const recorded = (await keptLines(page)).map((l) => JSON.parse(l)).find((r) => r.review);
  assert.ok(recorded, 'a review record');
  assert.strictEqual(recorded.bank.path, 'Drel.txt');
  assert.strictEqual(recorded.questions[0].variant, 2);
  assert.strictEqual(recorded.questions[0].variant_id, wrong.questions[0].variant_id);
  assert.deepStrictEqual(errors, []);
  await context.close();
});
