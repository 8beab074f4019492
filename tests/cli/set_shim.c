/* Preloaded into morvane-hdr: watches how it opens and reads header files.
 *
 * MHE_OPEN_LOG names a file to which every open of a path ending in ".hdr" is
 * added, one path a line: a file read and written through one handle is
 * opened once.
 *
 * MHE_OTHER_LEVEL names a file whose bytes another program writes over the
 * header, in place, just before the program's second read of it (a save
 * reads the header again before writing): the program must see the change
 * and write nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static void logOpen(const char* path) {
  const char* log = getenv("MHE_OPEN_LOG");
  const size_t length = strlen(path);
  if (log == NULL || length < 4 || strcmp(path + length - 4, ".hdr") != 0) return;
  const int fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  syscall(SYS_write, fd, path, length);
  syscall(SYS_write, fd, "\n", 1);
  syscall(SYS_close, fd);
}

/* The optional mode argument of open(). */
#define MODE_OF(flags)                   \
  mode_t mode = 0;                       \
  if ((flags) & (O_CREAT | O_TMPFILE)) { \
    va_list rest;                        \
    va_start(rest, flags);               \
    mode = va_arg(rest, mode_t);         \
    va_end(rest);                        \
  }

typedef int (*OpenFunction)(const char*, int, ...);
typedef int (*OpenAtFunction)(int, const char*, int, ...);
typedef ssize_t (*PreadFunction)(int, void*, size_t, off_t);
typedef ssize_t (*PwriteFunction)(int, const void*, size_t, off_t);

/* The next definition of a function of that name: the C library's. */
#define NEXT_FUNCTION(Type)                      \
  static Type next##Type(const char* name) {     \
    Type function;                               \
    void* symbol = dlsym(RTLD_NEXT, name);       \
    memcpy(&function, &symbol, sizeof function); \
    return function;                             \
  }
NEXT_FUNCTION(OpenFunction)
NEXT_FUNCTION(OpenAtFunction)
NEXT_FUNCTION(PreadFunction)
NEXT_FUNCTION(PwriteFunction)

int open(const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path);
  return nextOpenFunction("open")(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path);
  return nextOpenFunction("open64")(path, flags, mode);
}
int __open_2(const char* path, int flags) {
  logOpen(path);
  return nextOpenFunction("__open_2")(path, flags);
}
int __open64_2(const char* path, int flags) {
  logOpen(path);
  return nextOpenFunction("__open64_2")(path, flags);
}
int openat(int folder, const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path);
  return nextOpenAtFunction("openat")(folder, path, flags, mode);
}
int openat64(int folder, const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path);
  return nextOpenAtFunction("openat64")(folder, path, flags, mode);
}

static int reads;

/* Before the second read, the other level's bytes go over the file. */
static void changeBeforeSecondRead(int fd) {
  const char* other = getenv("MHE_OTHER_LEVEL");
  if (other == NULL || ++reads != 2) return;
  char bytes[4096];
  const int source = (int)syscall(SYS_openat, AT_FDCWD, other, O_RDONLY | O_CLOEXEC);
  if (source < 0) return;
  const ssize_t got = (ssize_t)syscall(SYS_read, source, bytes, sizeof bytes);
  syscall(SYS_close, source);
  if (got > 0) nextPwriteFunction("pwrite")(fd, bytes, (size_t)got, 0);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  changeBeforeSecondRead(fd);
  return nextPreadFunction("pread")(fd, buffer, count, offset);
}
ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  changeBeforeSecondRead(fd);
  return nextPreadFunction("pread64")(fd, buffer, count, offset);
}
