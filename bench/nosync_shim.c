/* Preloaded into morvane-hdr by bench_cli to measure `set` without its
   per-file flush: fdatasync() returns at once. For the benchmark only. */
int fdatasync(int fd) {
  (void)fd;
  return 0;
}
