#include "gamelocation/PathMapping.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Process.h"
#include "platform/Text.h"

namespace mhe {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool hasDriveLetter(std::string_view path) { return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':'; }

// Adds the names of a path, split at any of `separators`, tidied as Windows
// tidies a path: empty names dropped, "." dropped, ".." taking back the name
// before it. The names are views into `path`.
void appendNames(std::string_view path, std::string_view separators, std::vector<std::string_view>& names) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t stop = path.find_first_of(separators, start);
    if (stop == std::string_view::npos) stop = path.size();
    const std::string_view name = path.substr(start, stop - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = stop + 1;
  }
}

// The length of `root` with the names appended, a '/' before each.
std::size_t joinedLength(std::string_view root, const std::vector<std::string_view>& names) {
  std::size_t length = root.size();
  for (const std::string_view name : names) length += 1 + name.size();
  if (root.ends_with('/') && !names.empty()) --length;  // the root's own '/' serves the first name
  return length;
}

// A folder held open for looking up names in it, one at a time; or no
// folder, in which nothing is found. A name is looked up in the folder
// itself, never by a path from the root, so a path costs one look-up per name.
class Folder {
 public:
  // The folder at `path` (links followed); no folder when it is none.
  static Folder open(const std::string& path) { return Folder(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)); }

  Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Folder& operator=(Folder&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool isOpen() const { return fd_ >= 0; }

  // The subfolder `name` (a link to a folder followed); no folder when it is none.
  Folder child(const std::string& name) const {
    return Folder(!isOpen() ? -1 : ::openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }

  // The folder has an entry of that name: a file, a folder or a link.
  bool holds(const std::string& name) const {
    struct stat status {};
    return isOpen() && ::fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  }

  // The folder's identity on disk; nothing when it is none.
  std::optional<std::pair<dev_t, ino_t>> identity() const {
    struct stat status {};
    if (!isOpen() || ::fstat(fd_, &status) != 0) return std::nullopt;
    return std::pair(status.st_dev, status.st_ino);
  }

  // Calls found(name) for each entry the folder lists, in its order.
  template <typename Found>
  void list(Found found) const {
    const int listing = !isOpen() ? -1 : ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listing), ::closedir);
    if (!entries) {
      ::close(listing);
      return;
    }
    while (const dirent* entry = ::readdir(entries.get())) found(std::string_view(entry->d_name));
  }

 private:
  explicit Folder(int fd) : fd_(fd) {}

  int fd_;
};

std::string lowered(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = lowerAscii(c);
  return lower;
}

// Finds the names of one path in folders that hold them in another case. A
// folder's listing is read at most once, for all the path's names together,
// however often the path passes through it (a link may lead back to it):
// what is kept is one entry per name of the path.
class OtherCase {
 public:
  explicit OtherCase(const std::vector<std::string_view>& names) {
    for (const std::string_view name : names) wanted_.insert(lowered(name));
  }

  // The first entry the folder lists whose name differs from `name` only in
  // the case of ASCII letters; nothing when there is none.
  std::optional<std::string> find(const Folder& folder, std::string_view name) {
    const std::optional<std::pair<dev_t, ino_t>> identity = folder.identity();
    if (!identity) return std::nullopt;
    auto listed = listings_.find(*identity);
    if (listed == listings_.end()) listed = listings_.emplace(*identity, read(folder)).first;
    const auto entry = listed->second.find(lowered(name));
    if (entry == listed->second.end()) return std::nullopt;
    return entry->second;
  }

 private:
  // Of the folder's entries, the first for each wanted name, by that name in
  // lower case.
  std::unordered_map<std::string, std::string> read(const Folder& folder) const {
    std::unordered_map<std::string, std::string> entries;
    folder.list([&](std::string_view entry) {
      std::string lower = lowered(entry);
      if (wanted_.contains(lower)) entries.try_emplace(std::move(lower), entry);
    });
    return entries;
  }

  std::unordered_set<std::string> wanted_;
  std::map<std::pair<dev_t, ino_t>, std::unordered_map<std::string, std::string>> listings_;
};

}  // namespace

std::optional<std::string> localPathOf(std::string_view windowsPath, const std::string& origin) {
  std::string_view path = windowsPath;
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return std::nullopt;

  std::string root = "/";  // the Linux folder that the path's drive root stands for
  std::string current;     // holds the names of a relative path's start
  std::vector<std::string_view> names;
  if (hasDriveLetter(path)) {
    // "C:name" is taken from the drive's root: the current directory lies on Z:.
    if (origin.empty()) return std::nullopt;
    root = origin + "/dosdevices/" + lowerAscii(path[0]) + ":";
    path.remove_prefix(2);
  } else if (!isSeparator(path[0])) {
    current = currentDirectory();
    if (current.empty()) return std::nullopt;
    appendNames(current, "/", names);
  }
  appendNames(path, "\\/", names);
  // A path the system cannot take (no room for its closing NUL) names nothing.
  if (joinedLength(root, names) >= PATH_MAX) return std::nullopt;

  // Each name is looked up in the folder found for the name before it: as
  // written, else in another case. A name missing on disk is kept as
  // written, and below a name that is no folder nothing is looked up.
  std::string unixPath = root;
  Folder folder = Folder::open(root);
  OtherCase otherCase(names);
  for (const std::string_view name : names) {
    std::string found(name);
    Folder next = folder.child(found);
    if (!next.isOpen() && !folder.holds(found)) {
      if (std::optional<std::string> other = otherCase.find(folder, found)) {
        found = std::move(*other);
        next = folder.child(found);
      }
    }
    if (unixPath.back() != '/') unixPath += '/';
    unixPath += found;
    folder = std::move(next);
  }
  return unixPath;
}

}  // namespace mhe
