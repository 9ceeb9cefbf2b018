// The course package in a learning platform: the package's page launched in a frame of a test
// page whose runtime is scorm-again (the platform side of SCORM 1.2 and 2004 that platforms
// embed), in Debian's Chromium. A scripted paper's score, verdict and interactions read back from
// the runtime equal the drill's marking; a runtime that errors is reported on the page; without a
// runtime the page is the drill on the package's bank.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const support = require('./browser_support.js');

const PACKAGE = process.env.DREL_COURSE ||
  path.join(support.ROOT, 'build', 'web', 'web', 'drel-sample-course.zip');
const DREL_BANK = process.env.DREL_BANK ||
  path.join(support.ROOT, 'build', 'default', 'tools', 'drel_bank', 'drel-bank');
const RUNTIME = path.join(__dirname, '..', 'node_modules', 'scorm-again', 'dist');

let browser;
let server;
let base;
let root;
const launches = {};

// The test platform: scorm-again's runtime of one standard as `API` or `API_1484_11`, every call
// of the content logged, and with ?fail a runtime that refuses the score and whose commit throws;
// the package's page in a frame, launched as the manifest says.
function harness(version) {
  const global = version === '1.2' ? 'API' : 'API_1484_11';
  const scorm = version === '1.2' ? 'scorm12' : 'scorm2004';
  const klass = version === '1.2' ? 'Scorm12API' : 'Scorm2004API';
  const prefix = version === '1.2' ? 'LMS' : '';
  const score = version === '1.2' ? 'cmi.core.score.raw' : 'cmi.score.raw';
  return `<!doctype html><html lang="en"><meta charset="utf-8"><title>platform</title>
<script src="runtime/${scorm}.min.js"></script>
<script>
  const api = new ${klass}({ logLevel: 5, autocommit: false });
  window.calls = [];
  const failing = new URLSearchParams(location.search).has('fail');
  let forcedError = 0;
  for (const name of ['Initialize', 'Finish', 'Terminate', 'Commit', 'SetValue']) {
    const method = '${prefix}' + name;
    if (typeof api[method] !== 'function') continue;
    const real = api[method].bind(api);
    api[method] = (...args) => {
      window.calls.push([method, ...args]);
      forcedError = 0;
      if (failing && method.endsWith('SetValue') && args[0] === '${score}') {
        forcedError = 405;
        return 'false';
      }
      if (failing && method.endsWith('Commit')) throw new Error('the network is down');
      return real(...args);
    };
  }
  const lastError = api['${prefix}GetLastError'].bind(api);
  api['${prefix}GetLastError'] = () => forcedError ? String(forcedError) : lastError();
  window.${global} = api;
  window.addEventListener('DOMContentLoaded', () => {
    const frame = document.createElement('iframe');
    frame.id = 'content';
    frame.width = 1300;
    frame.height = 1000;
    frame.src = new URLSearchParams(location.search).get('launch');
    document.body.appendChild(frame);
  });
</script><body></body></html>`;
}

// The launch address of a package's one SCO, as a platform makes it from the manifest: the
// resource's href and the item's parameters.
function launchOf(folder) {
  const manifest = fs.readFileSync(path.join(folder, 'imsmanifest.xml'), 'utf8');
  const href = /<resource [^>]*href="([^"]+)"/.exec(manifest)[1];
  const parameters = (/<item [^>]*parameters="([^"]*)"/.exec(manifest) || [])[1] || '';
  return href + parameters;
}

before(async () => {
  root = support.tempDir();
  fs.mkdirSync(path.join(root, 'runtime'));
  for (const f of ['scorm12.min.js', 'scorm2004.min.js']) {
    fs.copyFileSync(path.join(RUNTIME, f), path.join(root, 'runtime', f));
  }
  // The web build's package (SCORM 1.2) and one made for SCORM 2004 from the same site.
  const made2004 = path.join(root, 'course-2004.zip');
  execFileSync(DREL_BANK, ['package', path.join(support.ROOT, 'data', 'Drel.txt'), '--scorm=2004',
    '--site', support.SITE, '-o', made2004]);
  for (const [version, zip] of [['1.2', PACKAGE], ['2004', made2004]]) {
    const folder = path.join(root, 'course-' + version);
    execFileSync('unzip', ['-q', zip, '-d', folder]);
    launches[version] = 'course-' + version + '/' + launchOf(folder);
    fs.writeFileSync(path.join(root, 'platform-' + version + '.html'), harness(version));
  }
  server = await support.serve(root, 0);
  base = 'http://127.0.0.1:' + server.port + '/';
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

// The correct answer of variant 1 of every question of the sample bank (practice set 1).
function correctAnswers() {
  const bank = fs.readFileSync(path.join(support.ROOT, 'data', 'Drel.txt'), 'latin1');
  const answers = new Array(24).fill(null);
  for (const m of bank.matchAll(/^\?Q(\d\d)\.(\d)/gm)) {
    const q = parseInt(m[1], 10) - 1;
    if (answers[q] === null) answers[q] = parseInt(m[2], 10);
  }
  return answers;
}

// A paper: per question the answer to give (0: none); right for the first `right` of each half.
function scriptedPaper(rightRegulations, rightEngineering) {
  const correct = correctAnswers();
  return correct.map((c, q) => {
    const right = q < 12 ? q < rightRegulations : q - 12 < rightEngineering;
    if (right) return c;
    return q % 3 === 0 ? 0 : (c % 4) + 1;  // some left blank, the others wrong
  });
}

// Opens the platform with the package's page in its frame (launched as the manifest says, or
// at `launchAddress`); resolves to the page and the frame.
async function launch(version, query = '', launchAddress = launches[version] + '&') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const address = launchAddress + 'clock=' + support.CLOCK + '&args=' +
    encodeURIComponent('/Q1');
  await page.goto(base + 'platform-' + version + '.html?launch=' + encodeURIComponent(address) +
    query);
  const handle = await page.waitForSelector('#content');
  const frame = await handle.contentFrame();
  await support.settled(frame);
  return { context, page, frame, errors };
}

// Types the paper's answers question by question, then marks it.
async function answerAndMark(frame, answers) {
  for (const a of answers) {
    await frame.focus('#drill');
    if (a) await frame.page().keyboard.press(String(a));
    await frame.page().keyboard.press('ArrowDown');
  }
  await frame.page().keyboard.press('F1');
  await support.settled(frame);
}

// What the runtime holds, read from scorm-again's own data model (as the platform would store
// it: elements the content may only write are there too).
async function received(page, version) {
  return page.evaluate((v) => {
    const api = v === '1.2' ? window.API : window.API_1484_11;
    const cmi = JSON.parse(JSON.stringify(api.cmi));
    const core = v === '1.2' ? cmi.core : cmi;
    const interactions = Object.keys(cmi.interactions).sort((a, b) => a - b).map((n) => {
      const i = cmi.interactions[n];
      const patterns = i.correct_responses || {};
      return {
        id: i.id,
        type: i.type,
        response: v === '1.2' ? i.student_response : i.learner_response,
        pattern: patterns['0'] ? patterns['0'].pattern : null,
        result: i.result,
      };
    });
    return {
      raw: core.score.raw, min: core.score.min, max: core.score.max,
      scaled: v === '1.2' ? null : cmi.score.scaled,
      status: v === '1.2' ? cmi.core.lesson_status : cmi.completion_status,
      success: v === '1.2' ? null : cmi.success_status,
      interactions,
      latencies: Object.keys(cmi.interactions).sort((a, b) => a - b)
        .map((n) => cmi.interactions[n].latency),
      calls: window.calls.map((c) => c[0] + (c.length > 1 ? ' ' + c[1] : '')),
    };
  }, version);
}

function expectedInteractions(answers, version) {
  const correct = correctAnswers();
  return answers.map((a, q) => ({
    id: 'question_' + String(q + 1).padStart(2, '0'),
    type: 'choice',
    response: a ? String(a) : '',
    pattern: String(correct[q]),
    result: a === correct[q] ? 'correct' : (version === '1.2' ? 'wrong' : 'incorrect'),
  }));
}

for (const version of ['1.2', '2004']) {
  test('SCORM ' + version + ': the runtime receives the drill\'s marking of each paper',
    async () => {
      const { context, page, frame, errors } = await launch(version);
      try {
        let got = await received(page, version);
        assert.strictEqual(got.status, 'incomplete', 'the lesson is under way once launched');
        assert.match(got.calls[0], version === '1.2' ? /^LMSInitialize/ : /^Initialize/);

        // 9 and 6 right: failed (the engineering half is below 8).
        const first = scriptedPaper(9, 6);
        await answerAndMark(frame, first);
        await page.waitForFunction((v) => (v === '1.2' ? window.API.cmi.core.score.raw
          : window.API_1484_11.cmi.score.raw) !== '', {}, version);
        got = await received(page, version);
        assert.deepStrictEqual([got.raw, got.min, got.max], ['15', '0', '24']);
        if (version === '1.2') {
          assert.strictEqual(got.status, 'failed');
        } else {
          assert.strictEqual(got.status, 'completed');
          assert.strictEqual(got.success, 'failed');
          assert.strictEqual(String(got.scaled), '0.625');
        }
        assert.deepStrictEqual(got.interactions, expectedInteractions(first, version));
        // How long each question was the current one: all 24 were shown.
        const span = version === '1.2' ? /^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/ : /^PT\d+\.\d\dS$/;
        for (const latency of got.latencies) assert.match(latency, span);

        // A new paper, 8 and 8 right: passed, and 24 more interactions after the first 24.
        await frame.page().keyboard.press('F9');
        await support.settled(frame);
        const second = scriptedPaper(8, 8);
        await answerAndMark(frame, second);
        await page.waitForFunction((v) => (v === '1.2' ? window.API.cmi.core.score.raw
          : window.API_1484_11.cmi.score.raw) === '16', {}, version);
        got = await received(page, version);
        assert.strictEqual(version === '1.2' ? got.status : got.success, 'passed');
        assert.deepStrictEqual(got.interactions.slice(24), expectedInteractions(second, version));

        // The drill ends: the session's time, then the end of the session.
        await frame.page().keyboard.press('q');
        await frame.waitForFunction(() => window.drel.ended);
        got = await received(page, version);
        const end = got.calls.slice(-3);
        assert.match(end[0], version === '1.2' ? /SetValue cmi.core.exit/ : /SetValue cmi.exit/);
        assert.match(end[1], /Commit/);
        assert.match(end[2], version === '1.2' ? /^LMSFinish/ : /^Terminate/);
        assert.ok(got.calls.some((c) => /session_time/.test(c)));
        assert.strictEqual(await frame.$eval('#platform-message', (p) => p.hidden), true);
        assert.deepStrictEqual(errors, []);
      } finally {
        await context.close();
      }
    });
}

test('a runtime that refuses a value and throws is reported on the page, and the drill goes on',
  async () => {
    const { context, page, frame, errors } = await launch('1.2', '&fail');
    try {
      await answerAndMark(frame, scriptedPaper(12, 12));
      await frame.waitForFunction(() => !document.getElementById('platform-message').hidden);
      const message = await frame.$eval('#platform-message', (p) => p.textContent);
      assert.match(message, /learning platform/);
      const got = await received(page, '1.2');
      // What it did take is there.
      assert.strictEqual(got.status, 'passed');
      assert.strictEqual(got.interactions.length, 24);
      const problems = await frame.evaluate(() => window.drel.platform.problems);
      assert.ok(problems.some((p) => /cmi\.core\.score\.raw = 24: error 405/.test(p)), problems);
      assert.ok(problems.some((p) => /saving: the network is down/.test(p)), problems);
      // The drill still answers keys.
      await frame.page().keyboard.press('F9');
      await support.settled(frame);
      assert.strictEqual(await frame.evaluate(() => window.drel.ended), null);
      assert.deepStrictEqual(errors, []);
    } finally {
      await context.close();
    }
  });

test('a platform that drops the item\'s parameters still launches the course', async () => {
  const { context, page, frame, errors } =
    await launch('1.2', '', 'course-1.2/' + launches['1.2'].split('/').pop().split('?')[0] + '?');
  try {
    assert.deepStrictEqual(await frame.evaluate(() => [window.drel.course, window.drel.platform]),
      [{ title: 'Drel見本問題集', scorm: '1.2' }, { version: '1.2', problems: [] }]);
    assert.strictEqual((await received(page, '1.2')).status, 'incomplete');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('without a platform the packaged page is the drill on the package\'s bank, with no file ' +
  'controls', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(base + launches['1.2'] + '&clock=' + support.CLOCK);
    await support.settled(page);
    const seen = await page.evaluate(() => ({
      platform: window.drel.platform,
      course: window.drel.course,
      controls: ['bank-file', 'def-file', 'sample', 'record-file']
        .filter((id) => document.getElementById(id)),
      title: document.title,
      message: document.getElementById('platform-message').hidden,
      worker: navigator.serviceWorker ? navigator.serviceWorker.controller : null,
    }));
    assert.deepStrictEqual(seen, {
      platform: null, course: { title: 'Drel見本問題集', scorm: '1.2' }, controls: [],
      title: 'Drel見本問題集 - Drel', message: true, worker: null,
    });
    // The screen is the drill's first screen on the sample bank.
    const result = await support.compareCanvas(page, support.nativePicture([]));
    assert.strictEqual(result.differing, 0, result.first);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});
