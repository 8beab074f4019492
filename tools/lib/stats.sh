# Medians and ratios for the benchmark scripts, sourced by them:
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
