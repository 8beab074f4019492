#include "platform/OpenRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace mhe {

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
  // The mode (unused: nothing is created) keeps the call open() itself where
  // _FORTIFY_SOURCE would make it __open_2(), which fault injectors such as
  // libfiu do not see.
  return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode_t{0});
}

bool isFileLookedAt(int fd, const struct stat& looked, struct stat& status) {
  if (::fstat(fd, &status) != 0) return false;
  if (status.st_dev == looked.st_dev && status.st_ino == looked.st_ino) return true;
  errno = ENXIO;
  return false;
}

}  // namespace mhe
