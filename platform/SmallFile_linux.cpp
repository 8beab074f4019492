#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace mhe {
namespace {

// Opens the regular file that the O_PATH descriptor `place` refers to,
// through /proc/self/fd. Where /proc is not mounted (a chroot) the path is
// opened again instead, without waiting, and kept only while it is still a
// regular file: a FIFO put at the path in the moment between the two opens
// is then opened, but never waited on; `status` is then that of the file
// opened.
int reopen(int place, const std::string& path, int flags, struct stat& status) {
  const std::string checked = "/proc/self/fd/" + std::to_string(place);
  const int fd = ::open(checked.c_str(), flags | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;

  const int again = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (again < 0) return -1;
  // F_SETFL 0: back to blocking reads and writes.
  if (::fstat(again, &status) == 0 && S_ISREG(status.st_mode) && ::fcntl(again, F_SETFL, 0) == 0) return again;
  ::close(again);
  errno = ENXIO;
  return -1;
}

}  // namespace

int openRegularFile(const std::string& path, int flags, struct stat& status) {
  if (path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  const int place = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (place < 0) return -1;
  int fd = -1;
  if (::fstat(place, &status) == 0) {
    if (S_ISREG(status.st_mode)) {
      fd = reopen(place, path, flags, status);
    } else {
      errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
    }
  }
  const int error = errno;
  ::close(place);
  errno = error;
  return fd;
}

RegularFile RegularFile::open(const std::string& path, std::uint64_t maxBytes) {
  struct stat status {};
  RegularFile file(openRegularFile(path, O_RDONLY, status), 0);
  if (!file.isOpen() || static_cast<std::uint64_t>(status.st_size) > maxBytes) return RegularFile(-1, 0);
  file.size_ = static_cast<std::uint64_t>(status.st_size);
  return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> readWhole(const RegularFile& file) {
  if (!file.isOpen()) return std::nullopt;
  const auto size = static_cast<std::size_t>(file.size());

  // One byte more than fstat told: a file that grew meanwhile is skipped too.
  std::string bytes(size + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.fd(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > size) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes) {
  return readWhole(RegularFile::open(path, maxBytes));
}

}  // namespace mhe
