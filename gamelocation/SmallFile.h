// Reading a small regular file whole (a launcher's settings, a registry
// file), without being held up or flooded by whatever stands at the path
// instead. Linux only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mhe {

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
