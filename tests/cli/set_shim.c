/* Preloaded into morvane-hdr: watches how it opens and reads header files.
 *
 * MHE_OPEN_LOG names a file to which every open of a path ending in ".hdr" is
 * added, one a line: the path, then "r" when opened for reading only or "rw"
 * for reading and writing. A file read and written through one handle is
 * opened for writing once.
 *
 * MHE_OTHER_LEVEL names a file whose bytes another program writes over the
 * header, in place, just before the program's second read of it through the
 * handle open for writing (a save reads the header again before writing):
 * the program must see the change and write nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static int isHeader(const char* path) {
  const size_t length = strlen(path);
  return length >= 4 && strcmp(path + length - 4, ".hdr") == 0;
}

static int forWriting(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

static void logOpen(const char* path, int flags) {
  const char* log = getenv("MHE_OPEN_LOG");
  if (log == NULL || !isHeader(path)) return;
  const int fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const char* access = forWriting(flags) ? " rw\n" : " r\n";
  syscall(SYS_write, fd, path, strlen(path));
  syscall(SYS_write, fd, access, strlen(access));
  syscall(SYS_close, fd);
}

/* The last header opened for writing. */
static int writingFd = -1;

static int opened(const char* path, int flags, int fd) {
  if (fd >= 0 && isHeader(path) && forWriting(flags)) writingFd = fd;
  return fd;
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
  logOpen(path, flags);
  return opened(path, flags, nextOpenFunction("open")(path, flags, mode));
}
int open64(const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path, flags);
  return opened(path, flags, nextOpenFunction("open64")(path, flags, mode));
}
int __open_2(const char* path, int flags) {
  logOpen(path, flags);
  return opened(path, flags, nextOpenFunction("__open_2")(path, flags));
}
int __open64_2(const char* path, int flags) {
  logOpen(path, flags);
  return opened(path, flags, nextOpenFunction("__open64_2")(path, flags));
}
int openat(int folder, const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path, flags);
  return opened(path, flags, nextOpenAtFunction("openat")(folder, path, flags, mode));
}
int openat64(int folder, const char* path, int flags, ...) {
  MODE_OF(flags)
  logOpen(path, flags);
  return opened(path, flags, nextOpenAtFunction("openat64")(folder, path, flags, mode));
}

static int reads;

/* Before the second read through the handle open for writing, the other
 * level's bytes go over the file. */
static void changeBeforeSecondRead(int fd) {
  const char* other = getenv("MHE_OTHER_LEVEL");
  if (other == NULL || fd != writingFd || ++reads != 2) return;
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
