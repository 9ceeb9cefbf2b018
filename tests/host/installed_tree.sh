#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere and runs the
# installed drel from another folder: it finds its program folder beside itself.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/first" >/dev/null
mv "$root/first" "$root/moved"
cd /
out=$("$root/moved/bin/drel" --keys=dump,esc --clock=10:20:30)
grep -q 'Drel見本問題集' <<<"$out" || { echo "the installed drel did not show the sample bank:"; echo "$out" | head -5; exit 1; }
for f in share/man/man1/drel.1.gz share/man/man5/drel.5.gz share/man/man1/drel-bank.1.gz \
  share/bash-completion/completions/drel share/bash-completion/completions/drel-bank \
  share/zsh/vendor-completions/_drel share/zsh/vendor-completions/_drel-bank; do
  [ -s "$root/moved/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$root/moved/bin/drel-bank" check "$root/moved/share/drel/Drel.txt"
echo "the moved install runs from /"
