#include "platform/Folder.h"

#include <dirent.h>
#include <stdio.h>  // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/CopyAside.h"

namespace mhe {
namespace {

FileError lastError() { return errorOf(errno); }

// Writes all of bytes to out; the reason when a call fails.
FileError writeAll(int out, std::span<const std::byte> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t put = write(out, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return lastError();
    if (put == 0) return FileError::InputOutput;
    done += static_cast<std::size_t>(put);
  }
  return FileError::None;
}

// A rename is on disk once its folder is.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder, FileError& error) {
  DIR* const dir = opendir(folder.c_str());
  if (dir == nullptr) {
    error = lastError();
    return std::nullopt;
  }
  // The folder's device is its files' too, but for a file system mounted
  // on one of them, which the identity check on opening catches.
  struct stat folderStatus {};
  const bool knowsDevice = fstat(dirfd(dir), &folderStatus) == 0;
  std::vector<FolderEntry> entries;
  errno = 0;
  while (const dirent* const entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry found{
        .name = std::string(name), .isFolder = entry->d_type == DT_DIR, .isLink = entry->d_type == DT_LNK};
    if (entry->d_type == DT_REG && knowsDevice)
      found.regularFile = {static_cast<std::uint64_t>(folderStatus.st_dev), static_cast<std::uint64_t>(entry->d_ino)};
    // Some file systems do not say what an entry is; a link is asked where it
    // leads.
    struct stat status {};
    if (entry->d_type == DT_UNKNOWN && fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
      found.isFolder = S_ISDIR(status.st_mode);
      found.isLink = S_ISLNK(status.st_mode);
      if (S_ISREG(status.st_mode))
        found.regularFile = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    }
    if (found.isLink) found.isFolder = fstatat(dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    entries.push_back(std::move(found));
    errno = 0;
  }
  const int readError = errno;
  closedir(dir);
  if (readError != 0) {
    error = errorOf(readError);
    return std::nullopt;
  }
  return entries;
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + '/' + std::string(name);
}

namespace aside {

PathParts splitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string writeCopy(const std::string& path, const std::string& folder, std::uint64_t size, const ReadPiece& read,
                      FileError& error) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    error = lastError();
    return {};
  }
  // A new file of our own (mkstemp never opens an existing file or follows a
  // link), with a name short enough for any folder.
  std::string copy = pathInFolder(folder, ".mhe-backup-XXXXXX");
  const int out = mkostemp(copy.data(), O_CLOEXEC);
  if (out < 0) {
    error = lastError();
    return {};
  }
  const timespec times[2] = {status.st_atim, status.st_mtim};
  error = forEachPiece(size, read, [out](std::span<const std::byte> piece) { return writeAll(out, piece); });
  if (error == FileError::None &&
      (fchmod(out, status.st_mode & 0777) != 0 || futimens(out, times) != 0 || fsync(out) != 0))
    error = lastError();
  if (close(out) != 0 && error == FileError::None) error = lastError();
  if (error == FileError::None) return copy;
  unlink(copy.c_str());
  return {};
}

FileError placeCopy(const std::string& copy, const std::string& to, bool replace) {
  if (replace) {
    if (rename(copy.c_str(), to.c_str()) != 0) return lastError();
  } else if (renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system that cannot rename without replacing may still link.
    if (errno != EINVAL && errno != ENOSYS) return lastError();
    if (link(copy.c_str(), to.c_str()) != 0) return lastError();
    unlink(copy.c_str());
  }
  // Best effort: not every file system can flush a folder, and the rename
  // itself is all or nothing.
  syncFolder(splitPath(to).folder);
  return FileError::None;
}

void removeCopy(const std::string& copy) { unlink(copy.c_str()); }

}  // namespace aside

}  // namespace mhe
