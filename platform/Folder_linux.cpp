#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace mhe {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// The folder a path lies in: "Levels" for "Levels/a.hdr~", "." for "a.hdr~".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of bytes to out; false with errno set when a call fails.
bool writeAll(int out, std::span<const std::byte> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t put = write(out, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// A rename is on disk once its folder is.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder, std::error_code& error) {
  DIR* const dir = opendir(folder.c_str());
  if (dir == nullptr) {
    error = lastError();
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  errno = 0;
  while (const dirent* const entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry found{
        .name = std::string(name), .isFolder = entry->d_type == DT_DIR, .isLink = entry->d_type == DT_LNK};
    // Some file systems do not say what an entry is; a link is asked where it
    // leads.
    struct stat status {};
    if (entry->d_type == DT_UNKNOWN && fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
      found.isFolder = S_ISDIR(status.st_mode);
      found.isLink = S_ISLNK(status.st_mode);
    }
    if (found.isLink) found.isFolder = fstatat(dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    entries.push_back(std::move(found));
    errno = 0;
  }
  const int readError = errno;
  closedir(dir);
  if (readError != 0) {
    error = {readError, std::generic_category()};
    return std::nullopt;
  }
  return entries;
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + '/' + std::string(name);
}

std::error_code copyFileAside(const std::string& from, std::span<const std::byte> bytes, const std::string& to) {
  struct stat status {};
  if (stat(from.c_str(), &status) != 0) return lastError();
  // A new file of our own beside the backup (mkstemp never opens an existing
  // file or follows a link), renamed onto it once its bytes are on disk.
  std::string fresh = to + ".XXXXXX";
  const int out = mkostemp(fresh.data(), O_CLOEXEC);
  if (out < 0) return lastError();
  const bool written = writeAll(out, bytes) && fchmod(out, status.st_mode & 0777) == 0 && fsync(out) == 0;
  std::error_code error = written ? std::error_code() : lastError();
  if (close(out) != 0 && !error) error = lastError();
  if (!error && rename(fresh.c_str(), to.c_str()) != 0) error = lastError();
  if (error) {
    unlink(fresh.c_str());
    return error;
  }
  // Best effort: not every file system can flush a folder, and the rename
  // itself is all or nothing.
  syncFolder(folderOf(to));
  return {};
}

}  // namespace mhe
