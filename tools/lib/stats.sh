# Medians and ratios for the start-up benchmark scripts, sourced by them:
#   source tools/lib/stats.sh

# median: the median of a column of numbers on standard input.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio NAME MS KB BASELINE_MS BASELINE_KB: one line telling the time and
# the peak memory of the measured program beside a baseline called NAME.
ratio() {
  awk -v name="$1" -v a="$2" -v ka="$3" -v b="$4" -v kb="$5" \
    'BEGIN { printf "editor / %s: time %.2fx, memory %+.1f MB\n", name, a / b, (ka - kb) / 1024 }'
}

# summarize NAME FILE: the medians of the start-up lines firstframe wrote
# to FILE (its 4th field the time to the first paint in ms, its 8th the
# peak memory in kB): prints them in a line and sets NAME_ms and NAME_kb.
summarize() {
  local ms kb
  ms=$(awk '{ print $4 }' "$2" | median)
  kb=$(awk '{ print $8 }' "$2" | median)
  printf '%-7s first paint %6.1f ms (median of %d), peak memory %6d kB\n' "$1" "$ms" "$(wc -l <"$2")" "$kb"
  printf -v "${1}_ms" '%s' "$ms"
  printf -v "${1}_kb" '%s' "$kb"
}

# report FOLDER: sums up the runs of the editor and of the two baselines,
# the bare window and the window with one line of text, in FOLDER/editor,
# FOLDER/bare and FOLDER/text, and sets the editor beside each baseline.
report() {
  local name
  for name in editor bare text; do summarize "$name" "$1/$name"; done
  ratio bare "$editor_ms" "$editor_kb" "$bare_ms" "$bare_kb"
  ratio text "$editor_ms" "$editor_kb" "$text_ms" "$text_kb"
}
