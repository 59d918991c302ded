#!/usr/bin/env bash
# What the page's tests need beyond web/packages.txt: npm (Debian's, where the
# installed node brings none) and playwright-core from npm, at the version
# package-lock.json pins, beside the test script (an ES module finds its
# packages in the node_modules next to it). The tests drive the system's
# chromium; playwright downloads no browser.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v npm >/dev/null || "$here/../../scripts/bootstrap.sh" "$here/npm-packages.txt"
cd "$here"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  echo "bootstrap: npm ci (web/tests)"
  npm ci --no-audit --no-fund --loglevel=error
fi
