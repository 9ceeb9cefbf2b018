#!/usr/bin/env bash
# The C++ FSRS module against ts-fsrs under Node (web/package-lock.json): FSRS_TABLE is the
# program that prints the module's table. Skipped (status 77) where Node is missing.
set -euo pipefail
table=$1
here=$(cd "$(dirname "$0")" && pwd)
web=$here/../../web
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "fsrs: skipped: no Node.js and npm"
  exit 77
fi
if [ ! -f "$web/node_modules/ts-fsrs/package.json" ]; then
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
  cp "$web/package-lock.json" "$web/node_modules/.installed-lock.json"
fi
exec node "$here/fsrs_check.js" "$table"
