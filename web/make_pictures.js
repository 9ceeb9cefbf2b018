// Renders the page's PNG pictures in Debian's Chromium: the icons of the web app manifest from
// site/icon.svg (192 and 512 pixels, and a maskable 512 with the drawing in the safe middle
// 80 %), and the manifest's screenshots of the page (wide and narrow), from the built page.
// Run after changing the icon or the page's look: node web/make_pictures.js
'use strict';

const fs = require('fs');
const path = require('path');
const support = require('./tests/browser_support.js');

const SITE_SOURCE = path.join(__dirname, 'site');

async function icon(browser, size, maskable) {
  const page = await browser.newPage();
  await page.setViewport({ width: size, height: size });
  const svg = fs.readFileSync(path.join(SITE_SOURCE, 'icon.svg'), 'utf8');
  const inner = maskable ? Math.round(size * 0.8) : size;
  await page.setContent('<body style="margin:0;background:' + (maskable ? '#000' : 'transparent') +
    ';display:flex;align-items:center;justify-content:center;width:' + size + 'px;height:' +
    size + 'px"><img style="width:' + inner + 'px;height:' + inner + 'px" src="data:image/svg+xml;base64,' +
    Buffer.from(svg).toString('base64') + '"></body>');
  await page.evaluate(() => document.querySelector('img').decode());
  const png = await page.screenshot({ omitBackground: !maskable, type: 'png' });
  await page.close();
  return png;
}

async function screenshot(browser, viewport, file) {
  const server = await support.serve(support.SITE, 0);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto('http://127.0.0.1:' + server.port + '/?clock=' + support.CLOCK);
  await support.settled(page);
  await page.focus('#drill');
  for (const key of ['3', 'ArrowDown', '2']) {
    await page.keyboard.press(key);
    await support.settled(page);
  }
  fs.writeFileSync(file, await page.screenshot({ type: 'png' }));
  await context.close();
  server.server.close();
}

async function main() {
  const browser = await support.launch();
  try {
    for (const [name, size, maskable] of [['icon-192.png', 192, false], ['icon-512.png', 512, false],
      ['icon-maskable-512.png', 512, true]]) {
      fs.writeFileSync(path.join(SITE_SOURCE, name), await icon(browser, size, maskable));
    }
    if (process.argv[2] !== '--icons') {
      await screenshot(browser, { width: 1280, height: 800 }, path.join(SITE_SOURCE, 'screenshot-wide.png'));
      await screenshot(browser, { width: 390, height: 844, deviceScaleFactor: 1 },
        path.join(SITE_SOURCE, 'screenshot-narrow.png'));
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
