#include "platform/HeaderFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

namespace {

// Takes a lock of lockType (F_RDLCK or F_WRLCK) over the whole file, failing
// at once when another holder is in the way.
bool lockWholeFile(int fd, short lockType) {
  struct flock lock {};
  lock.l_type = lockType;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

std::optional<HeaderFile> HeaderFile::openForLoad(const std::string& path) {
  return open(path, O_RDONLY, F_RDLCK);
}

std::optional<HeaderFile> HeaderFile::openForSave(const std::string& path) {
  return open(path, O_RDWR, F_WRLCK);
}

std::optional<HeaderFile> HeaderFile::open(const std::string& path, int accessMode, short lockType) {
  // O_NONBLOCK keeps a FIFO or a device from blocking the open; without
  // O_CREAT a missing file is never made.
  const int fd = ::open(path.c_str(), accessMode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  HeaderFile file(fd, 0);

  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // Back to blocking reads and writes; a header file opens with no other
  // status flag that this would clear.
  if (fcntl(fd, F_SETFL, 0) != 0) return std::nullopt;
  if (!lockWholeFile(fd, lockType)) return std::nullopt;

  file.size_ = static_cast<std::uint64_t>(status.st_size);
  return file;
}

HeaderFile::HeaderFile(HeaderFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

HeaderFile::~HeaderFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool HeaderFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = pread(fd_, buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), std::byte{0});
  return true;
}

bool HeaderFile::writeAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;  // an error, or no progress at all
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool HeaderFile::syncAndClose() {
  const bool synced = fdatasync(fd_) == 0;
  // The descriptor is gone after close() whatever it returns, even EINTR,
  // so it is never closed twice.
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  return synced && closed;
}

}  // namespace platform
