# bash completion for morvane-hdr: its commands, their options, and the
# names and labels that options take, which the program itself lists.

# The names --on and --off take: each control name and each caption, one a
# line, from lines such as "  chkFireStorm               Fire Storm".
_morvane_hdr_tick_names() {
  local control caption
  morvane-hdr names 2>/dev/null | while IFS=$' \t' read -r control caption; do
    case $control in chk*) printf '%s\n%s\n' "$control" "$caption" ;; esac
  done
}

# The labels of a list, from a line such as "object banks: 1 2 3 4 5".
_morvane_hdr_labels() {
  morvane-hdr names 2>/dev/null | sed -n "s/^$1: //p"
}

# The word as the command will get it: quotes and backslashes taken away
# ("Fire\ S" and "'Fire S" are Fire S).
_morvane_hdr_dequoted() {
  local word=$1 plain='' quote='' c i
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ $c == "$quote" ]]; then
      quote=''
    elif [[ -z $quote && ($c == "'" || $c == '"') ]]; then
      quote=$c
    elif [[ $c == '\' && $quote != "'" ]]; then
      i=$((i + 1))
      plain+=${word:i:1}
    else
      plain+=$c
    fi
  done
  printf '%s' "$plain"
}

_morvane_hdr() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local always='--help -h --version -V' # with any command or none
  local command=${COMP_WORDS[1]}
  # "--on=fi" comes as "--on", "=", "fi".
  if [[ $prev == = && $COMP_CWORD -ge 3 ]]; then prev=${COMP_WORDS[COMP_CWORD - 2]}; fi
  [[ $cur == = ]] && cur=
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "show set apply names $always" -- "$cur")
    return
  fi
  case $prev in
    --on | --off)
      # Names are compared ignoring case, and captions may hold blanks,
      # which the word being completed holds quoted.
      local name typed IFS=$'\n'
      typed=$(_morvane_hdr_dequoted "$cur")
      for name in $(_morvane_hdr_tick_names); do
        [[ ${name,,} == "${typed,,}"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
      done
      return
      ;;
    --map-texture)
      mapfile -t COMPREPLY < <(compgen -W "$(_morvane_hdr_labels 'map textures')" -- "${cur^^}")
      return
      ;;
    --object-bank)
      mapfile -t COMPREPLY < <(compgen -W "$(_morvane_hdr_labels 'object banks')" -- "$cur")
      return
      ;;
    --from)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
  esac

  if [[ $prev == --backup && ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    mapfile -t COMPREPLY < <(compgen -W 'none off numbered t existing nil simple never' -- "$cur")
    return
  fi
  [[ $prev == --suffix ]] && return

  local save='--normalise --only-named --backup --suffix --dry-run -n --any-size --quiet -q --json'
  local options
  case $command in
    show) options='--json --table --csv -r --recursive' ;;
    set) options="--on --off --map-texture --object-bank --from $save -r --recursive" ;;
    apply) options=$save ;;
    names) options='--json' ;;
    *) return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options $always" -- "$cur")
    return
  fi
  compopt -o filenames
  case $command in
    show | set) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    apply) mapfile -t COMPREPLY < <(compgen -f -X '!*.json' -- "$cur") && mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur") ;;
  esac
}

complete -F _morvane_hdr morvane-hdr
