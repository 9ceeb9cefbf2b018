# bash completion of drel-bank's commands and options.
_drel_bank() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands='new build check list source fix show package help'
  # readline splits "--name=value" at "=": complete the value as after "--name value".
  if [[ $cur == = ]]; then
    cur=''
  elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "$commands --help -h --version -V" -- "$cur"))
    return 0
  fi
  local command=${COMP_WORDS[1]}
  case $prev in
    -o | --output | --def)
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
      return 0
      ;;
    --format)
      COMPREPLY=($(compgen -W 'text json' -- "$cur"))
      return 0
      ;;
    --scorm)
      COMPREPLY=($(compgen -W '1.2 2004' -- "$cur"))
      return 0
      ;;
    --site)
      COMPREPLY=($(compgen -d -- "$cur"))
      compopt -o filenames 2>/dev/null
      return 0
      ;;
    --title)
      return 0
      ;;
    --question)
      COMPREPLY=($(compgen -W "$(seq 1 24)" -- "$cur"))
      return 0
      ;;
    --variant | --set)
      return 0
      ;;
  esac
  local options
  case $command in
    new | list) options='--help' ;;
    check) options='--strict --format --help' ;;
    build) options='-o --output --no-wrap --format --help' ;;
    source) options='-o --output --warnings --help' ;;
    fix) options='-o --output --help' ;;
    show) options='--question --variant --set --warnings --help' ;;
    package) options='-o --output --def --title --scorm --site --help' ;;
    help)
      ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "${commands% help}" -- "$cur"))
      return 0
      ;;
    *) return 0 ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
  fi
}
complete -F _drel_bank drel-bank
