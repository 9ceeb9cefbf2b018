#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere and runs the
# installed drel from another folder: it finds its program folder beside itself.
# Usage: installed_tree.sh BUILD_DIR WINDOW (ON when the window front end is built)
set -euo pipefail
build=$1
window=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/first" >/dev/null
mv "$root/first" "$root/moved"
cd /
out=$("$root/moved/bin/drel" --keys=dump,esc --clock=10:20:30)
grep -q 'Drel見本問題集' <<<"$out" || { echo "the installed drel did not show the sample bank:"; echo "$out" | head -5; exit 1; }
for f in share/man/man1/drel.1.gz share/man/man5/drel.5.gz share/man/man1/drel-bank.1.gz \
  share/bash-completion/completions/drel share/bash-completion/completions/drel-bank \
  share/zsh/vendor-completions/_drel share/zsh/vendor-completions/_drel-bank \
  share/doc/drel/README.md share/doc/drel/NOTICE share/doc/drel/LICENSE \
  share/doc/drel/CHANGELOG.md share/doc/drel/copyright share/doc/drel/changelog.gz; do
  [ -s "$root/moved/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The desktop entry starts the window front end: it comes with it.
desktop=(share/applications/drel.desktop share/metainfo/drel.metainfo.xml
  share/icons/hicolor/scalable/apps/drel.svg share/icons/hicolor/48x48/apps/drel.png)
for f in "${desktop[@]}"; do
  if [ "$window" = ON ]; then
    [ -s "$root/moved/$f" ] || { echo "not installed: $f"; exit 1; }
  else
    [ ! -e "$root/moved/$f" ] || { echo "installed without the window: $f"; exit 1; }
  fi
done
if [ "$window" = ON ]; then
  # The window front end's module is found beside the moved program (no display here, so the
  # window cannot open), and its absence is told apart.
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/moved/bin/drel" --frontend=window 2>&1) && exit 1
  grep -q 'cannot open a window: no display' <<<"$err" || { echo "window: $err"; exit 1; }
  module=$(find "$root/moved/lib" -name libdrel-window.so)
  [ -n "$module" ] || { echo "the window front end's module is not installed"; exit 1; }
  rm "$module"
  err=$(env -u DISPLAY "$root/moved/bin/drel" --frontend=window 2>&1) && exit 1
  grep -q 'the window front end is not installed' <<<"$err" || { echo "no module: $err"; exit 1; }
fi
# bash-completion's own loader finds the installed completions by the commands' names.
if [ -r /usr/share/bash-completion/bash_completion ]; then
  offered=$(XDG_DATA_DIRS="$root/moved/share" bash -c '
    source /usr/share/bash-completion/bash_completion
    offer() { _completion_loader "$1"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
      $(complete -p "$1" | sed -E "s/.*-F ([^ ]+).*/\1/") 2>/dev/null; echo "${COMPREPLY[*]}"; }
    offer drel --fr; offer drel-bank sh')
  [ "$offered" = $'--frontend=\nshow' ] || { echo "bash-completion offered '$offered'"; exit 1; }
fi
"$root/moved/bin/drel-bank" check "$root/moved/share/drel/Drel.txt"
# The message catalogues are found beside the moved programs too.
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  help=$(LC_ALL=ja_JP.UTF-8 "$root/moved/bin/drel" --help)
  grep -q '^使い方: drel' <<<"$help" ||
    { echo "the moved drel did not find its Japanese messages"; exit 1; }
  help=$(LC_ALL=ja_JP.UTF-8 "$root/moved/bin/drel-bank" --help)
  grep -q '^使い方: drel-bank' <<<"$help" ||
    { echo "the moved drel-bank did not find its Japanese messages"; exit 1; }
fi
echo "the moved install runs from /"
