#!/usr/bin/env bash
# The web page's tests in real browsers (Debian's Chromium and Firefox ESR through puppeteer-core),
# after `cmake --workflow --preset web` has built the page (and with it the default build). A
# browser that is missing is skipped, with a line that says so.
set -euo pipefail
cd "$(dirname "$0")"
site=${DREL_SITE:-../build/web/web/site}
if [ ! -f "$site/drel.wasm" ]; then
  echo "web: no page in $site: build it first with cmake --workflow --preset web" >&2
  exit 1
fi
# puppeteer-core, html-validate and axe-core from the lockfile, without a browser of their own.
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.installed-lock.json
fi
ran=0
chromium=${DREL_CHROMIUM:-/usr/bin/chromium}
if [ -x "$chromium" ]; then
  echo "web: the browser tests in Chromium"
  DREL_BROWSER=chromium node --test tests/
  ran=1
else
  echo "web: the browser tests in Chromium are skipped: no Chromium at $chromium (apt-get install chromium)"
fi
firefox=${DREL_FIREFOX:-/usr/bin/firefox-esr}
if [ -x "$firefox" ]; then
  echo "web: the browser tests in Firefox ESR"
  DREL_BROWSER=firefox node --test tests/
  ran=1
else
  echo "web: the browser tests in Firefox ESR are skipped: no Firefox at $firefox (apt-get install firefox-esr)"
fi
[ "$ran" = 1 ] || echo "web: no browser test ran"
