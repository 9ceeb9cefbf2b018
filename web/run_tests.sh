#!/usr/bin/env bash
# The web page's tests in a real browser (Debian's Chromium through puppeteer-core), after
# `cmake --workflow --preset web` has built the page (and with it the default build). Skipped,
# with a line that says so, where Chromium is missing.
set -euo pipefail
cd "$(dirname "$0")"
chromium=${DREL_CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then
  echo "web: the browser tests are skipped: no Chromium at $chromium (apt-get install chromium)"
  exit 0
fi
site=${DREL_SITE:-../build/web/web/site}
if [ ! -f "$site/drel.wasm" ]; then
  echo "web: no page in $site: build it first with cmake --workflow --preset web" >&2
  exit 1
fi
# puppeteer-core from the lockfile, without a browser of its own.
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.installed-lock.json
fi
node --test tests/page.test.js tests/course.test.js
