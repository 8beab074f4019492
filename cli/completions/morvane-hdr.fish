# fish completion for morvane-hdr: its commands, their options, and the
# names and labels that options take, which the program itself lists.

# The names --on and --off take: each control name and each caption, from
# lines such as "  chkFireStorm               Fire Storm".
function __morvane_hdr_tick_names
    morvane-hdr names 2>/dev/null | string match --regex --groups-only '^  (chk\S+)\s+(.+)$'
end

# The labels of a list, from a line such as "object banks: 1 2 3 4 5".
function __morvane_hdr_labels
    morvane-hdr names 2>/dev/null | string replace --filter --regex "^$argv[1]: " '' | string split ' '
end

set -l commands show set apply names
complete -c morvane-hdr -f
complete -c morvane-hdr -n "not __fish_seen_subcommand_from $commands" -a show -d 'print what the window shows of each file'
complete -c morvane-hdr -n "not __fish_seen_subcommand_from $commands" -a set -d 'change the named settings of each file'
complete -c morvane-hdr -n "not __fish_seen_subcommand_from $commands" -a apply -d 'give each file named in a JSON document its settings'
complete -c morvane-hdr -n "not __fish_seen_subcommand_from $commands" -a names -d 'list the names of the ticks and the labels of the lists'
complete -c morvane-hdr -s h -l help -d 'print a summary of the usage'
complete -c morvane-hdr -s V -l version -d 'print the version'

complete -c morvane-hdr -n '__fish_seen_subcommand_from show names' -l json -d 'as JSON'
complete -c morvane-hdr -n '__fish_seen_subcommand_from show' -l table -d 'one line per file in aligned columns'
complete -c morvane-hdr -n '__fish_seen_subcommand_from show' -l csv -d 'one CSV row per file'
complete -c morvane-hdr -n '__fish_seen_subcommand_from show set' -s r -l recursive -d 'also the folders within each folder'
complete -c morvane-hdr -n '__fish_seen_subcommand_from show set' -F

complete -c morvane-hdr -n '__fish_seen_subcommand_from set' -l on -x -a '(__morvane_hdr_tick_names)' -d 'tick a spell, building or switch'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set' -l off -x -a '(__morvane_hdr_tick_names)' -d 'untick one'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set' -l map-texture -x -a '(__morvane_hdr_labels "map textures")' -d 'pick a map texture'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set' -l object-bank -x -a '(__morvane_hdr_labels "object banks")' -d 'pick an object bank'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set' -l from -r -F -d 'give each file the settings of this one'

complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -l normalise -d "also save by the window's rules"
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -l only-named -d 'change only the named settings (the default)'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -l backup -d 'copy each file aside before changing it'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -l suffix -x -d 'the suffix of a simple backup'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -s n -l dry-run -d 'show the changes and write nothing'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -l any-size -d 'also change files whose size is not 616 bytes'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -s q -l quiet -d 'print nothing but failures and skipped files'
complete -c morvane-hdr -n '__fish_seen_subcommand_from set apply' -l json -d 'one JSON object a line for each file'
complete -c morvane-hdr -n '__fish_seen_subcommand_from apply' -k -a '(__fish_complete_suffix .json)'
