// A level header file held open for one load or one save.
//
// On Windows the file is opened with share modes: for loading, others may
// only read it meanwhile; for saving, nobody else may open it. On Linux the
// same is imitated with locks, as follows.
//
// Only an existing regular file is opened: a missing path is never created,
// opening never cuts a file short, and a folder, FIFO, device or socket is
// refused without blocking. On Linux the type is checked before the file is
// opened for reading or writing, so a program waiting to write into a FIFO
// is not let through. A file none of whose write permission bits is set is
// read-only and never opened for saving, even by root, as Windows refuses a
// file with the read-only attribute. Reads and writes go to absolute
// offsets. A read carries on after short transfers; a write is one call,
// and a short one is a failure, so that a failed write is never continued
// over bytes that may have changed meanwhile.
//
// Locks. While a file is open it carries an open-file-description lock
// (fcntl F_OFD_SETLK) over the whole file: a shared lock for loading, an
// exclusive one for saving. Opening fails while the lock cannot be had, so a
// load is refused while another program holds a write lock, and a save while
// another program holds any lock. A survey of many files takes no lock: it
// reads each file as it stands. These are advisory locks: they are seen by
// programs that lock the file themselves with fcntl (classic POSIX record
// locks and OFD locks conflict with each other; flock() locks are a separate
// kind on Linux and are not seen). A program that opens, reads or writes the
// file without taking a lock is not seen at all and is not stopped, and
// neither is anyone on a network file system whose server ignores locks.
// The lock goes with the file when it is closed.
//
// In a web page a header file is a file the user picked in the page, read
// and written through the page (HeaderFile_web.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/FileError.h"

namespace mhe {

// Which file an open handle refers to, whatever path led to it: the device
// and inode on Linux, the volume serial number and file index on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class HeaderFile {
 public:
  // Opens path for reading under a shared lock; nothing when it cannot, with
  // the reason in error.
  static std::optional<HeaderFile> openForLoad(const std::string& path, FileError& error) {
    return open(path, Access::Load, error);
  }
  // Opens path for reading without a lock, for a survey that reports many
  // files as they stand (on Windows, as for loading); or nothing.
  static std::optional<HeaderFile> openForSurvey(const std::string& path, FileError& error) {
    return open(path, Access::Survey, error);
  }
  // Opens path as openForSurvey does, for a file that a folder's listing
  // said is a regular file with identity listed (FolderEntry::regularFile):
  // on Linux the listing stands for the look at the path before opening,
  // and the file opened must be that one, else the path is looked at and
  // opened again as any other.
  static std::optional<HeaderFile> openListedForSurvey(const std::string& path, const FileIdentity& listed,
                                                       FileError& error);
  // Opens path for reading and writing under an exclusive lock, or nothing.
  static std::optional<HeaderFile> openForSave(const std::string& path, FileError& error) {
    return open(path, Access::Save, error);
  }

  HeaderFile(HeaderFile&& other) noexcept
      : handle_(std::exchange(other.handle_, kClosed)),
        size_(other.size_),
        identity_(other.identity_),
        lastError_(other.lastError_) {}
  HeaderFile& operator=(HeaderFile&&) = delete;
  HeaderFile(const HeaderFile&) = delete;
  HeaderFile& operator=(const HeaderFile&) = delete;
  // Closes the file if still open, without looking at the outcome.
  ~HeaderFile();

  // The file's length and identity when it was opened.
  std::uint64_t size() const { return size_; }
  FileIdentity identity() const { return identity_; }

  // Whether path leads to this file now, and not to another one put in its
  // place (a file deleted and made anew, or another renamed over it).
  bool isAt(const std::string& path) const;

  // Fills buffer from offset; bytes beyond the end of the file read as 0.
  // Returns how many bytes came from the file, or nothing when a read fails
  // with an error (the end of the file is none).
  std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::byte> buffer);

  // Writes bytes at offset in one call (an interrupted call that wrote
  // nothing is made again); false when it fails or writes only part of them.
  bool writeAt(std::uint64_t offset, std::span<const std::byte> bytes);

  // Cuts the file to length bytes.
  bool truncate(std::uint64_t length);

  // Flushes the written data to disk; true when it is there.
  bool flush();

  // Closes the file; false when the system reports an error on closing (on
  // a network file system, a write that failed late). The file is closed
  // either way, and no call but lastError may follow.
  bool close();

  // Why the last readAt, writeAt, truncate, flush or close failed.
  FileError lastError() const { return lastError_; }

 private:
#ifdef _WIN32
  using Handle = void*;  // a HANDLE
  static constexpr Handle kClosed = nullptr;
#else
  using Handle = int;  // a file descriptor (in a web page, the page's number for the file)
  static constexpr Handle kClosed = -1;
#endif
  enum class Access { Survey, Load, Save };

  HeaderFile(Handle handle, std::uint64_t size, FileIdentity identity)
      : handle_(handle), size_(size), identity_(identity) {}
  static std::optional<HeaderFile> open(const std::string& path, Access access, FileError& error);

  Handle handle_;
  std::uint64_t size_;
  FileIdentity identity_;
  FileError lastError_ = FileError::None;
};

}  // namespace mhe
