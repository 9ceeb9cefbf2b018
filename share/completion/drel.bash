# bash completion of drel's host options and of the drill's switches.
_drel() {
  local cur=${COMP_WORDS[COMP_CWORD]} option='' prefix=''
  local i
  # Everything after a lone "--" is the program's command line: plain file names.
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      COMPREPLY=($(compgen -f -- "$cur"))
      return 0
    fi
  done
  # readline splits "--name=value" at "=" (COMP_WORDBREAKS); a caller that does not hands the
  # whole word, and then gets whole words back.
  if [[ $cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
    cur=''
  elif ((COMP_CWORD > 1)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    prefix=$option=
    cur=${cur#*=}
  elif ((COMP_CWORD > 1)); then
    # "--name value": the value as the next word.
    case ${COMP_WORDS[COMP_CWORD - 1]} in
      --frontend | --keys | --dump | --png | --trace | --clock | --program-dir | --env | --scale | \
        --aspect | --graphics | --history | --format | --xapi-actor)
        option=${COMP_WORDS[COMP_CWORD - 1]}
        ;;
    esac
  fi
  if [[ -n $option ]]; then
    case $option in
      --frontend) COMPREPLY=($(compgen -W 'terminal window headless' -- "$cur")) ;;
      --dump | --png | --trace)
        COMPREPLY=($(compgen -f -- "$cur"))
        compopt -o filenames 2>/dev/null
        ;;
      --program-dir)
        COMPREPLY=($(compgen -d -- "$cur"))
        compopt -o filenames 2>/dev/null
        ;;
      --scale) COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8' -- "$cur")) ;;
      --aspect) COMPREPLY=($(compgen -W 'square 4:3' -- "$cur")) ;;
      --graphics) COMPREPLY=($(compgen -W 'auto cells sixel kitty' -- "$cur")) ;;
      --format) COMPREPLY=($(compgen -W 'text json csv xapi' -- "$cur")) ;;
      --history)
        COMPREPLY=($(compgen -f -- "$cur") $(compgen -W 'off' -- "$cur"))
        compopt -o filenames 2>/dev/null
        ;;
      *) COMPREPLY=() ;;
    esac
    [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    return 0
  fi
  case $cur in
    -*)
      COMPREPLY=($(compgen -W '--frontend= --keys= --dump= --png= --trace= --clock=
        --program-dir= --env= --scale= --aspect= --smooth --marks --graphics= --history= --progress --format= --xapi-actor= --review --help --version -h -V
        --' -- "$cur"))
      [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
      ;;
    /*)
      # The drill's and the framework's switches, or an absolute path.
      COMPREPLY=($(compgen -W '/F /Q /@ /D /G' -- "$cur") $(compgen -f -- "$cur"))
      ;;
    *)
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
      ;;
  esac
  return 0
}
complete -F _drel drel
