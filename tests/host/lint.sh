#!/usr/bin/env bash
# Runs a linter on files of the tree: its status is the test's, and a machine without the linter
# skips the test (status 77).
# Usage: lint.sh LINTER [ARGUMENTS...]
command -v "$1" >/dev/null || { echo "$1 is not installed: skipped"; exit 77; }
exec "$@"
