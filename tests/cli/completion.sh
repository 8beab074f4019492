#!/usr/bin/env bash
# Completes morvane-hdr command lines with the completion scripts, in bash
# and fish as those shells do, the built program first on PATH, and checks
# the candidates; zsh reads its script without a syntax error.
#   completion.sh <folder of morvane-hdr> <folder of the completion scripts>
set -euo pipefail
export PATH="$1:$PATH"
scripts=$2
failures=0
# fish keeps variables and history in the home folder: a fresh one.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache

# The candidates bash offers for the words, the last one being completed,
# one a line in sorted order. bash splits "--on=x" into "--on", "=", "x".
in_bash() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _morvane_hdr
           printf "%s\n" "${COMPREPLY[@]}"' _ "$scripts/morvane-hdr.bash" "$@" | sort
}

# The candidates fish offers for a command line, without their descriptions.
in_fish() {
  fish --no-config -c "source '$scripts/morvane-hdr.fish'; complete --do-complete '$1'" | cut -f1 | sort
}

# The arguments the command gets when the line is typed into an interactive
# bash on a terminal with a TAB at its end and then Enter, as "[a][b]": the
# command is a function that prints them (and lists the names for the
# completion as the program does).
in_real_bash() {
  cat >"$home/bashrc" <<EOF
PS1='$ '
bind 'set enable-bracketed-paste off'
source '$scripts/morvane-hdr.bash'
morvane-hdr() { if [ "\$1" = names ]; then command morvane-hdr "\$@"; else printf '[%s]' "\$@"; echo; fi; }
EOF
  printf '%s\t\nexit\n' "$1" | TERM=dumb script --quiet --return --command "bash --rcfile '$home/bashrc' -i" /dev/null |
    tr -d '\r' | grep -a '^\['
}

check() {  # what, expected candidates (one a line), actual ones
  if [ "$2" != "$3" ]; then
    printf '%s:\nexpected\n%s\ngot\n%s\n\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

check "bash: commands" $'set\nshow' "$(in_bash morvane-hdr s)"
check "bash: options of show" $'--csv\n--help\n--json\n--recursive\n--table\n--version' "$(in_bash morvane-hdr show --)"
check "bash: options of apply" $'--dry-run' "$(in_bash morvane-hdr apply --d)"
check "bash: captions, ignoring case, quoted" $'Fire\\ Storm\nFire\\ Warrior\\ Training\\ Hut' \
  "$(in_bash morvane-hdr set --on fire)"
check "bash: a name joined by =" $'Ghost\\ Army\\ \\(multiplayer\\)' "$(in_bash morvane-hdr set --on = ghost)"
check "bash: a caption with a blank, escaped" $'Fire\\ Storm' "$(in_bash morvane-hdr set --on 'Fire\ S')"
check "bash: a caption with a blank, quoted" $'Fire\\ Storm' "$(in_bash morvane-hdr set --on "'fire s")"
check "bash: backup controls" $'never\nnil\nnone\nnumbered' "$(in_bash morvane-hdr set --backup = n)"
check "real bash: a caption with a blank" '[set][--on][Fire Storm]' "$(in_real_bash 'morvane-hdr set --on Fire\ S')"
check "bash: control names" $'chkFogOfWar' "$(in_bash morvane-hdr set --off CHKfog)"
check "bash: map textures" $'Z' "$(in_bash morvane-hdr set --map-texture z)"
check "bash: object banks" $'1\n2\n3\n4\n5' "$(in_bash morvane-hdr set --object-bank '')"

check "fish: commands" $'set\nshow' "$(in_fish 'morvane-hdr s')"
check "fish: options of apply" $'--dry-run' "$(in_fish 'morvane-hdr apply --d')"
check "fish: forms of show" $'--csv\n--table' "$(in_fish 'morvane-hdr show --c'; in_fish 'morvane-hdr show --t')"
check "fish: captions" $'Fire Storm\nFire Warrior Training Hut' "$(in_fish 'morvane-hdr set --on fire')"
check "fish: control names" $'chkFogOfWar' "$(in_fish 'morvane-hdr set --off chkfog')"
check "fish: object banks" $'1\n2\n3\n4\n5' "$(in_fish 'morvane-hdr set --object-bank ')"

zsh -n "$scripts/_morvane-hdr" || failures=$((failures + 1))

[ "$failures" -eq 0 ]
