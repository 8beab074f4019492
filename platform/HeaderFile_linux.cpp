#include "platform/HeaderFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/OpenRegularFile.h"

namespace mhe {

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

// No write permission bit set: the file is read-only to everyone.
bool isReadOnly(const struct stat& status) { return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

FileIdentity identityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<HeaderFile> HeaderFile::open(const std::string& path, Access access, FileError& error) {
  const bool save = access == Access::Save;
  struct stat looked {};
  // Without O_CREAT a missing file is never made.
  const int fd = openRegularFile(path, save ? O_RDWR : O_RDONLY, looked);
  if (fd < 0) {
    // A read-only file is not opened for saving even where the system would
    // let this user write it.
    const bool readOnly = errno == EACCES && save && S_ISREG(looked.st_mode) && isReadOnly(looked);
    error = readOnly ? FileError::ReadOnlyFile : errorOf(errno);
    return std::nullopt;
  }
  HeaderFile file(fd, 0, {});

  if (access != Access::Survey && !lockWholeFile(fd, save ? F_WRLCK : F_RDLCK)) {
    error = errno == EAGAIN || errno == EACCES ? FileError::Locked : errorOf(errno);
    return std::nullopt;
  }
  // The file opened is the one looked at, and its length as it stands under
  // the lock (if any).
  struct stat status {};
  if (!isFileLookedAt(fd, looked, status)) {
    error = errorOf(errno);
    return std::nullopt;
  }
  if (save && isReadOnly(status)) {
    error = FileError::ReadOnlyFile;
    return std::nullopt;
  }
  file.size_ = static_cast<std::uint64_t>(status.st_size);
  file.identity_ = identityOf(status);
  error = FileError::None;
  return file;
}

// A survey takes no lock: the file is ready once open.
std::optional<HeaderFile> HeaderFile::openListedForSurvey(const std::string& path, const FileIdentity& listed,
                                                          FileError& error) {
  struct stat status {};
  const int fd = openListedRegularFile(path, O_RDONLY, static_cast<dev_t>(listed.volume),
                                       static_cast<ino_t>(listed.index), status);
  if (fd < 0) {
    error = errorOf(errno);
    return std::nullopt;
  }
  error = FileError::None;
  return HeaderFile(fd, static_cast<std::uint64_t>(status.st_size), identityOf(status));
}

bool HeaderFile::isAt(const std::string& path) const {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && identityOf(status) == identity_;
}

HeaderFile::~HeaderFile() {
  if (handle_ != kClosed) ::close(handle_);
}

std::optional<std::size_t> HeaderFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = pread(handle_, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      lastError_ = errorOf(errno);
      return std::nullopt;
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), std::byte{0});
  return done;
}

bool HeaderFile::writeAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  ssize_t put = -1;
  do {
    put = pwrite(handle_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  } while (put < 0 && errno == EINTR);
  if (put < 0) {
    lastError_ = errorOf(errno);
    return false;
  }
  if (static_cast<std::size_t>(put) != bytes.size()) {
    lastError_ = FileError::ShortWrite;
    return false;
  }
  return true;
}

bool HeaderFile::truncate(std::uint64_t length) {
  if (ftruncate(handle_, static_cast<off_t>(length)) == 0) return true;
  lastError_ = errorOf(errno);
  return false;
}

bool HeaderFile::flush() {
  if (fdatasync(handle_) == 0) return true;
  lastError_ = errorOf(errno);
  return false;
}

bool HeaderFile::close() {
  // The descriptor is gone after close() whatever it returns, even EINTR,
  // so it is never closed twice.
  if (::close(std::exchange(handle_, kClosed)) == 0) return true;
  lastError_ = errorOf(errno);
  return false;
}

}  // namespace mhe
