#include "platform/OpenRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace mhe {
namespace {

// The mode (unused: nothing is created) keeps the call open() itself where
// _FORTIFY_SOURCE would make it __open_2(), which fault injectors such as
// libfiu do not see.
int openNonBlocking(const std::string& path, int flags) {
  return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode_t{0});
}

}  // namespace

int openRegularFile(const std::string& path, int flags, struct stat& looked) {
  if (path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  if (::stat(path.c_str(), &looked) != 0) return -1;
  if (!S_ISREG(looked.st_mode)) {
    errno = S_ISDIR(looked.st_mode) ? EISDIR : ENXIO;
    return -1;
  }
  return openNonBlocking(path, flags);
}

bool isFileLookedAt(int fd, const struct stat& looked, struct stat& status) {
  if (::fstat(fd, &status) != 0) return false;
  if (status.st_dev == looked.st_dev && status.st_ino == looked.st_ino) return true;
  errno = ENXIO;
  return false;
}

int openListedRegularFile(const std::string& path, int flags, dev_t device, ino_t inode, struct stat& status) {
  if (path.find('\0') == std::string::npos) {
    const int fd = openNonBlocking(path, flags);
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == device &&
        status.st_ino == inode)
      return fd;
    if (fd >= 0) ::close(fd);
  }
  struct stat looked {};
  const int fd = openRegularFile(path, flags, looked);
  if (fd < 0 || isFileLookedAt(fd, looked, status)) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace mhe
