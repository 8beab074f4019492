// Opening a file that is read at start-up (a registry file, a launcher's
// settings), without being held up or flooded by whatever stands at the path
// instead, and reading a small one whole. Linux only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mhe {

// How many more bytes a series of reads may take, so that what they read in
// all stays bounded whatever the files hold.
class ReadAllowance {
 public:
  explicit ReadAllowance(std::uint64_t bytes) : left_(bytes) {}

  std::uint64_t left() const { return left_; }
  std::uint64_t used() const { return used_; }

  // Takes `bytes` that were read; false when they were more than was left,
  // and then nothing is left.
  bool take(std::uint64_t bytes) {
    used_ += bytes;
    const bool allowed = bytes <= left_;
    left_ = allowed ? left_ - bytes : 0;
    return allowed;
  }

 private:
  std::uint64_t left_;
  std::uint64_t used_ = 0;
};

// A regular file open for reading only, closed when this goes.
class RegularFile {
 public:
  // Opens the regular file at `path` (a link to one is followed) when it
  // holds at most `maxBytes`; not open when it cannot be opened, is no
  // regular file (a folder, a FIFO, a device, a socket) or is larger. Opening
  // never waits: a FIFO with no writer is refused at once.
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

// The bytes of the regular file at `path` (a link to one is followed), when it
// holds at most `maxBytes`. Nothing when it cannot be opened or read, is not a
// regular file (a folder, a FIFO, a device, a socket) or is larger: such a
// path is never waited on and never read past `maxBytes` + 1 bytes. The file
// is opened for reading only.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace mhe
