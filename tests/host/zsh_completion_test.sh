#!/usr/bin/env bash
# Types command lines with a TAB into an interactive zsh (in a pseudo-terminal, through zsh's
# zpty) that has the completion functions in its fpath, and checks the line each TAB leaves.
# Usage: zsh_completion_test.sh COMPLETION_FOLDER... -- CASES_FILE
# Each line of CASES_FILE is "TYPED => LINE AFTER THE TAB|" ("#" starts a comment).
set -uo pipefail
command -v zsh >/dev/null || { echo "zsh is not installed: skipped"; exit 77; }
folders=()
while [[ $# -gt 0 && $1 != -- ]]; do folders+=("$(realpath "$1")"); shift; done
shift
cases=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export DREL_ZSH_OUT="$work/lines" DREL_ZSH_FPATH="${folders[*]}"
zsh -f <"$cases" -c '
  zmodload zsh/zpty || exit 2
  wait_lines() {  # until the output holds $1 lines, 10 s at most
    local i; for i in {1..200}; do
      [[ -f $DREL_ZSH_OUT && $(wc -l <$DREL_ZSH_OUT) -ge $1 ]] && return 0; sleep 0.05; done
    return 1
  }
  zpty z zsh -f -i
  # A widget on ^G writes the line being edited; ^U empties it for the next case.
  zpty -w z "fpath=($DREL_ZSH_FPATH \$fpath); autoload -Uz compinit; compinit -u -D
    show() { print -r -- \"\$BUFFER\" >>$DREL_ZSH_OUT }; zle -N show; bindkey \"^G\" show
    print ready >>$DREL_ZSH_OUT"
  wait_lines 1 || { print "zsh did not start"; exit 1 }
  n=1 failures=0
  while IFS= read -r line; do
    [[ -z ${line// /} || $line == \#* ]] && continue
    typed=${line%% =>*} expected=${${line#*=> }%|}
    zpty -w -n z "$typed"$'\''\t\C-g\C-u'\''
    (( n++ ))
    wait_lines $n || { print "no line after: $typed"; exit 1 }
    got=$(sed -n "${n}p" $DREL_ZSH_OUT)
    if [[ $got != "$expected" ]]; then
      print -r -- "FAIL: $typed<TAB> left [$got], expected [$expected]"; (( failures++ ))
    fi
  done
  zpty -d z
  (( n > 1 )) || { print "no case"; exit 1 }
  (( failures == 0 )) && print "every TAB completed as it should"
  exit $(( failures > 0 ))'
