// What the browser tests and the benchmark share: the page served on 127.0.0.1, Debian's
// Chromium or Firefox ESR (DREL_BROWSER=firefox) driven through puppeteer-core, the native
// drel's pictures of the same keys, and the canvas compared with them.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.DREL_SITE || path.join(ROOT, 'build', 'web', 'web', 'site');
const NATIVE_DREL = process.env.DREL_NATIVE || path.join(ROOT, 'build', 'default', 'host', 'drel');
const CHROMIUM = process.env.DREL_CHROMIUM || '/usr/bin/chromium';
const FIREFOX_ESR = process.env.DREL_FIREFOX || '/usr/bin/firefox-esr';
const FIREFOX = process.env.DREL_BROWSER === 'firefox';
const BROWSER_NAME = FIREFOX ? 'Firefox ESR' : 'Chromium';
const CLOCK = '10:20:30';

function launch() {
  if (FIREFOX) {
    // WebDriver BiDi; the key click needs no gesture of a person in a test.
    return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX_ESR, headless: true,
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 } });
  }
  const args = ['--no-first-run', '--no-default-browser-check', '--disable-gpu'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'drel-web-'));
}

// A folder for drive A: with the sample's files, and these in place of them.
function programDir(files = {}) {
  const dir = tempDir();
  fs.copyFileSync(path.join(ROOT, 'data', 'Drel.txt'), path.join(dir, 'Drel.txt'));
  fs.copyFileSync(path.join(ROOT, 'data', 'ZT.def'), path.join(dir, 'ZT.def'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  return dir;
}

// The native drel's picture (PNG bytes) of the screen after these keys (key-script names).
function nativePicture(keys, { args = [], files = {} } = {}) {
  const dir = programDir(files);
  const png = path.join(dir, 'screen%d.png');
  try {
    execFileSync(NATIVE_DREL, ['--program-dir=' + dir, '--clock=' + CLOCK,
      '--keys=' + keys.concat(['dump']).join(','), '--dump=' + path.join(dir, 'dump.txt'),
      '--png=' + png, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    // The key script running out ends the run with status 3: the picture was made before.
    if (e.status !== 3) throw e;
  }
  return fs.readFileSync(png.replace('%d', '1'));
}

// The page, its program waiting for a key with every key taken.
async function settled(page) {
  await page.waitForFunction(
    () => window.drel && window.drel.frames > 0 && (window.drel.waiting || window.drel.ended),
    { timeout: 10000 });
}

// Pixels of the canvas that differ from the PNG's: { differing, first }.
async function compareCanvas(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.getElementById('canvas');
    if (image.width !== canvas.width || image.height !== canvas.height) {
      return { differing: -1, first: 'picture ' + image.width + 'x' + image.height };
    }
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const sc = scratch.getContext('2d');
    sc.drawImage(image, 0, 0);
    const want = sc.getImageData(0, 0, image.width, image.height).data;
    const have = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        if (!first) {
          const p = i / 4;
          first = 'pixel ' + (p % canvas.width) + ',' + Math.floor(p / canvas.width) + ': ' +
            [have[i], have[i + 1], have[i + 2]] + ' instead of ' + [want[i], want[i + 1], want[i + 2]];
        }
        differing++;
      }
    }
    return { differing, first };
  }, png.toString('base64'));
}

module.exports = {
  ROOT, SITE, NATIVE_DREL, CHROMIUM, FIREFOX, BROWSER_NAME, CLOCK, launch, serve, tempDir, programDir, nativePicture,
  settled, compareCanvas,
};
