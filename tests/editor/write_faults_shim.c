/* Preloaded into a process, makes its pwrite(), fdatasync() and close()
 * calls fail as a plan in the environment says, one entry a call:
 *
 *   MHE_PWRITE=half,enospc  MHE_FDATASYNC=eio  MHE_CLOSE=eio
 *
 * An entry is "ok" (the call goes through), "half" (pwrite() writes half of
 * what it was asked), or "eintr", "eio", "enospc" or "estale" (the call
 * fails with that error, having done nothing; close() closes the file all
 * the same, as a failing close does). Calls beyond a plan go through. The
 * plans of fdatasync() and close() start at the first pwrite(), so that what
 * a program opens, reads and closes before it saves goes through. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

enum Entry { Ok, Half, Fail };

static int writing; /* set at the first pwrite() */

/* The plan's entry for call number `call` (from 0) of the plan in variable;
 * for a failure, its error in *error. */
static enum Entry entry(const char* variable, int call, int* error) {
  const char* plan = getenv(variable);
  for (int i = 0; plan != NULL && i < call; ++i) {
    plan = strchr(plan, ',');
    if (plan != NULL) ++plan;
  }
  if (plan == NULL || *plan == '\0') return Ok;
  const size_t length = strcspn(plan, ",");
  if (length == 4 && strncmp(plan, "half", 4) == 0) return Half;
  if (length == 5 && strncmp(plan, "eintr", 5) == 0) *error = EINTR;
  else if (length == 3 && strncmp(plan, "eio", 3) == 0) *error = EIO;
  else if (length == 6 && strncmp(plan, "enospc", 6) == 0) *error = ENOSPC;
  else if (length == 6 && strncmp(plan, "estale", 6) == 0) *error = ESTALE;
  else return Ok;
  return Fail;
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static int calls;
  writing = 1;
  int error = 0;
  switch (entry("MHE_PWRITE", calls++, &error)) {
    case Fail: errno = error; return -1;
    case Half: count = count > 1 ? count / 2 : count; break;
    case Ok: break;
  }
  return (ssize_t)syscall(SYS_pwrite64, fd, buffer, count, offset);
}
ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) { return pwrite(fd, buffer, count, offset); }

int fdatasync(int fd) {
  static int calls;
  int error = 0;
  if (writing && entry("MHE_FDATASYNC", calls++, &error) == Fail) {
    errno = error;
    return -1;
  }
  return (int)syscall(SYS_fdatasync, fd);
}

int close(int fd) {
  static int calls;
  int error = 0;
  const int closed = (int)syscall(SYS_close, fd);
  if (writing && entry("MHE_CLOSE", calls++, &error) == Fail) {
    errno = error;
    return -1;
  }
  return closed;
}
