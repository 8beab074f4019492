/*
 * Opens a small regular file and reads it whole. open() has openRegularFile open the path, checks
 * with isFileLookedAt that the descriptor is the file looked at, and refuses one above maxBytes.
 * readWhole then asks for one byte beyond that size, so a file that grew is caught.
 */
#include "gamelocation/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/OpenRegularFile.h"

namespace mhe {

RegularFile RegularFile::open(const std::string& path, std::uint64_t maxBytes) {
  struct stat looked {};
  struct stat status {};
  // Made at size 0, so on each failing return below its destructor closes the descriptor.
  RegularFile file(openRegularFile(path, O_RDONLY, looked), 0);
  if (!file.isOpen() || !isFileLookedAt(file.fd_, looked, status) ||
      static_cast<std::uint64_t>(status.st_size) > maxBytes)
    return RegularFile(-1, 0);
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
    // A read broken by a signal is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  // With size 10, an 11th byte means the file grew, so nothing is returned; a file that shrank
  // keeps the bytes it had.
  if (filled > size) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes) {
  return readWhole(RegularFile::open(path, maxBytes));
}

}  // namespace mhe
