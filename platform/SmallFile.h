// Opening a regular file without being held up or flooded by whatever stands
// at the path instead (a header file, a registry file, a launcher's
// settings), and reading a small one whole. Linux only.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mhe {

// Opens the regular file at `path` (a link to one is followed) with `flags`
// (O_RDONLY or O_RDWR, with O_CLOEXEC, O_NOCTTY and O_NONBLOCK added, which
// last changes nothing for a regular file), after looking at what stands at
// the path: a folder, a FIFO, a device or a socket is not opened, so nothing
// blocks and a program waiting to write into a FIFO stays waiting. `looked`
// gets what was looked at. Returns the descriptor, or -1 with errno set:
// EISDIR for a folder, ENXIO for any other file that is not a regular one.
// Something else may be put at the path in the moment between the look and
// the open (and a FIFO's writer is then let through, though nothing waits):
// the caller checks with isFileLookedAt() that the file opened is the one
// looked at before using it.
int openRegularFile(const std::string& path, int flags, struct stat& looked);

// Whether the open file `fd` is the file that was `looked` at (the same
// device and inode); `status` gets its facts now. When it is not, errno is
// ENXIO (or the error of fstat).
bool isFileLookedAt(int fd, const struct stat& looked, struct stat& status);

// A regular file open for reading only, closed when this goes.
class RegularFile {
 public:
  // Opens the regular file at `path` (a link to one is followed) when it
  // holds at most `maxBytes`; not open when it cannot be opened, is no
  // regular file (a folder, a FIFO, a device, a socket) or is larger. Opening
  // never waits, and opens a FIFO only if one is put at the path while it is
  // opened (see openRegularFile).
  static RegularFile open(const std::string& path, std::uint64_t maxBytes);

  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Its length when it was opened.
  std::uint64_t size() const { return size_; }

 private:
  RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  int fd_;
  std::uint64_t size_;
};

// The bytes of an open file, as many as it held when it was opened; nothing
// when reading fails or the file grew meanwhile. Never reads more than one
// byte past its length.
std::optional<std::string> readWhole(const RegularFile& file);

// The bytes of the regular file at `path` (a link to one is followed), when it
// holds at most `maxBytes`. Nothing when it cannot be opened or read, is not a
// regular file (a folder, a FIFO, a device, a socket) or is larger: such a
// path is never waited on and never read past `maxBytes` + 1 bytes. The file
// is opened for reading only.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace mhe
