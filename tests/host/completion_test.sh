#!/usr/bin/env bash
# Runs a bash completion function as readline would and checks what it offers, case by case.
# Usage: completion_test.sh COMPLETION_SCRIPT CASES_FILE
# Each line of CASES_FILE is "WORD... => EXPECTED..." (the command line as readline splits it,
# "''" for an empty last word; the replies, sorted, or nothing); "#" starts a comment.
set -uo pipefail
script=$(realpath "$1")
cases=$(realpath "$2")
[[ -r $script && -r $cases ]] || { echo "cannot read $1 or $2"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Files of known names, so that file completion has something to offer.
mkdir -p "$work/banks" && touch "$work/bank.txt" "$work/banks/b.txt"
cd "$work"
failures=0
checked=0
while IFS= read -r line; do
  [[ -z ${line// /} || $line == \#* ]] && continue
  checked=$((checked + 1))
  words=${line%%=>*}
  expected=$(tr ' ' '\n' <<<"${line#*=>}" | sed '/^$/d' | sort | tr '\n' ' ')
  got=$(bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); [[ ${COMP_WORDS[-1]} == "'"''"'" ]] && COMP_WORDS[-1]=""
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    function=$(complete -p "${COMP_WORDS[0]}" | sed -E "s/.*-F ([^ ]+).*/\1/")
    "$function" 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}"' _ "$script" $words | sed '/^$/d' | sort | tr '\n' ' ')
  if [[ $got != "$expected" ]]; then
    echo "FAIL: $words: offered [$got], expected [$expected]"
    failures=$((failures + 1))
  fi
done <"$cases"
[[ $checked -gt 0 ]] || { echo "no case in $cases"; exit 1; }
[[ $failures -eq 0 ]] && echo "every case offered what it should"
exit $((failures > 0))
