/* Preloaded into a process, makes its first pwrite() write only half of what
 * it was asked and the second one fail with ENOSPC, as when the disk fills up
 * in the middle of a write. Later ones go through: writing over bytes the
 * file already has needs no room. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <string.h>
#include <unistd.h>

typedef ssize_t (*PwriteFunction)(int, const void*, size_t, off_t);

static int writes;

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  const int call = writes++;
  if (call == 1) {
    errno = ENOSPC;
    return -1;
  }
  PwriteFunction real;
  void* symbol = dlsym(RTLD_NEXT, "pwrite");
  memcpy(&real, &symbol, sizeof real);
  return real(fd, buffer, call == 0 && count > 1 ? count / 2 : count, offset);
}
