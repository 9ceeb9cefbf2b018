#!/usr/bin/env bash
# Checks that the manual page and the bash and zsh completions of drel or of drel-bank list
# exactly the options that the program's own --help lists: none missing, none that it does not
# take. For drel-bank also the commands, and each command's options.
# Usage: options_listed.sh drel|drel-bank PROGRAM SOURCE_DIR
set -uo pipefail
name=$1
program=$(realpath "$2")
src=$(realpath "$3")
export LC_ALL=C
failures=0

# The words of standard input as one sorted line.
sorted() { tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' '; }

# WHAT LISTING EXPECTED GOT: says so when a listing differs from what --help lists.
compare() {
  if [[ $3 != "$4" ]]; then
    echo "FAIL: $1: $2 lists [$4], --help lists [$3]"
    failures=$((failures + 1))
  fi
}

# The options that start the entries of a help text's option list ("  -h, --help  this help",
# "  --scale=N  ...", "  -o FILE, --output=FILE"), without their values.
help_entries() {
  grep -E '^  -' | sed -E 's/^  //; s/  .*//' | grep -oE '(^|, )--?[A-Za-z][A-Za-z-]*' |
    sed -E 's/^, //'
}

# The options named in running text or a usage line ("[--strict]", "(or -h)", "-o BANK").
text_options() {
  grep -oE '(^|[ ([""])--?[A-Za-z][A-Za-z-]*' | sed -E 's/^[ ([""]//'
}

# The options of the .It lines of an mdoc tag list ("Fl -scale", "Fl h"), as they print.
man_items() {
  grep -E '^\.It ' | grep -oE 'Fl -?[A-Za-z][A-Za-z-]*' | sed -E 's/^Fl /-/'
}

# The options of zsh _arguments specifications and compadd words: '--name=[...]',
# '(--other)-o[...]', '*--env=[...]', {-h,--help}, "compadd -- -h --help".
zsh_options() {
  grep -oE "'(\([^)]*\))?\*?--?[A-Za-z][A-Za-z-]*=?\[|\{-[A-Za-z],--[A-Za-z-]+\}|compadd -- .*" |
    sed -E "s/^'(\([^)]*\))?\*?//; s/=?\[$//; s/[{}]//g; s/^compadd -- //" | tr ', ' '\n\n' |
    sed '/^$/d'
}

# What a bash completion function offers for a command line, as readline would call it.
bash_offers() {  # SCRIPT WORD...
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    function=$(complete -p "${COMP_WORDS[0]}" | sed -E "s/.*-F ([^ ]+).*/\1/")
    "$function" 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}"' _ "$@"
}

without_help() { grep -vxE -- '-h|--help'; }

check_drel() {
  local help man bash zsh
  help=$("$program" --help | sed -n '/^Host options:/,/^$/p' | help_entries | sorted)
  [[ -n $help ]] || { echo "FAIL: drel --help lists no host option"; exit 1; }
  man=$(sed -n '/^\.Ss Host options/,/^\.Ss /p' "$src/share/man/drel.1" | man_items | sorted)
  bash=$(bash_offers "$src/share/completion/drel.bash" drel - | sed 's/=$//' | grep -vx -- '--' |
    sorted)
  zsh=$(zsh_options <"$src/share/completion/_drel" | sorted)
  compare "host options" "drel(1)" "$help" "$man"
  compare "host options" "drel.bash" "$help" "$bash"
  compare "host options" "_drel" "$help" "$zsh"
}

# The top-level tag list of drel-bank(1)'s DESCRIPTION: "COMMAND" per command, and
# "COMMAND OPTION" for each option of the command's own list.
bank_man_entries() {
  sed -n '/^\.Sh DESCRIPTION/,/^\.S[sh] /p' "$src/share/man/drel-bank.1" | awk '
    /^\.Bl/ { depth++; next }
    /^\.El/ { depth--; next }
    depth == 1 && /^\.It Cm / { command = $3; print command; next }
    depth == 2 && /^\.It / {
      line = $0
      while (match(line, /Fl -?[A-Za-z][A-Za-z-]*/)) {
        print command " -" substr(line, RSTART + 3, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }'
}

# The lines of one command's branch of _drel-bank's case.
bank_zsh_branch() {  # COMMAND
  awk -v c="$1" '$0 ~ "^  " c "\\)" { on = 1 } on { print } on && /;;/ { exit }' \
    "$src/share/completion/_drel-bank"
}

check_drel_bank() {
  local bash_script=$src/share/completion/drel-bank.bash
  local zsh_script=$src/share/completion/_drel-bank
  local help_text commands man_entries
  help_text=$("$program" --help)
  # "help COMMAND" is taken too, as "COMMAND --help".
  if [[ $("$program" help check) != "$("$program" check --help)" ]]; then
    echo "FAIL: drel-bank help check is not drel-bank check --help"
    failures=$((failures + 1))
  fi
  commands=$( (sed -n '/^Commands:/,/^$/p' <<<"$help_text" | grep -oE '^  [a-z]+' && echo help) |
    sorted)
  [[ -n $commands ]] || { echo "FAIL: drel-bank --help lists no command"; exit 1; }
  man_entries=$(bank_man_entries)
  compare "commands" "drel-bank(1)" "$commands" "$(grep -v ' ' <<<"$man_entries" | sorted)"
  compare "commands" "drel-bank.bash" "$commands" \
    "$(bash_offers "$bash_script" drel-bank '' | grep -v '^-' | sorted)"
  compare "commands" "_drel-bank" "$commands" \
    "$(sed -n '/^commands=(/,/^)/p' "$zsh_script" | grep -oE "^  '[a-z]+" | tr -d "' " | sorted)"

  # Of drel-bank itself: what the text after the list of commands names.
  local global
  global=$(awk '/^Commands:/ { list = 1; next } list && /^$/ { after = 1 } after' <<<"$help_text" |
    text_options | sorted)
  compare "drel-bank's own options" "drel-bank(1)" "$global" \
    "$(sed -n '/^\.Ss Options of every command/,/^\.S[sh] /p' \
      "$src/share/man/drel-bank.1" | man_items | sorted)"
  compare "drel-bank's own options" "drel-bank.bash" "$global" \
    "$(bash_offers "$bash_script" drel-bank - | sorted)"
  compare "drel-bank's own options" "_drel-bank" "$global" \
    "$(grep -E '^  compadd' "$zsh_script" | zsh_options | sorted)"

  # Each command's: its usage line and its list of options (--help, which every command takes,
  # is left out).
  local command usage help
  for command in $commands; do
    [[ $command == help ]] && continue
    usage=$("$program" "$command" --help)
    help=$( (head -n1 <<<"$usage" | text_options &&
      sed -n '/^Options:/,/^$/p' <<<"$usage" | help_entries) | without_help | sorted)
    compare "$command" "drel-bank(1)" "$help" \
      "$(grep "^$command " <<<"$man_entries" | cut -d' ' -f2 | without_help | sorted)"
    compare "$command" "drel-bank.bash" "$help" \
      "$(bash_offers "$bash_script" drel-bank "$command" - | without_help | sorted)"
    compare "$command" "_drel-bank" "$help" \
      "$(bank_zsh_branch "$command" | zsh_options | without_help | sorted)"
  done
}

case $name in
  drel) check_drel ;;
  drel-bank) check_drel_bank ;;
  *)
    echo "usage: $0 drel|drel-bank PROGRAM SOURCE_DIR"
    exit 2
    ;;
esac
[[ $failures -eq 0 ]] && echo "the manual page and the completions list what --help lists"
exit $((failures > 0))
