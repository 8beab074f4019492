#include "platform/WinePath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace platform {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool hasDriveLetter(std::string_view path) { return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':'; }

// Adds the names of a path, split at any of `separators`, tidied as Windows
// tidies a path: empty names dropped, "." dropped, ".." taking back the name
// before it.
void appendNames(std::string_view path, std::string_view separators, std::vector<std::string>& names) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t stop = path.find_first_of(separators, start);
    if (stop == std::string_view::npos) stop = path.size();
    const std::string_view name = path.substr(start, stop - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.emplace_back(name);
    }
    start = stop + 1;
  }
}

bool entryExists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The entry of `folder` that is `name`, or else the first the folder lists
// whose name differs only in the case of ASCII letters; else `name` itself.
std::string entryName(const std::string& folder, const std::string& name) {
  const std::string exact = folder == "/" ? folder + name : folder + "/" + name;
  if (entryExists(exact)) return name;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return name;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (sameIgnoringAsciiCase(entry->d_name, name)) return entry->d_name;
  }
  return name;
}

}  // namespace

std::optional<std::string> unixPathOf(std::string_view windowsPath, const std::string& prefix) {
  std::string_view path = windowsPath;
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return std::nullopt;

  std::string root = "/";  // the Linux folder that the path's drive root stands for
  std::vector<std::string> names;
  if (hasDriveLetter(path)) {
    // "C:name" is taken from the drive's root: the current directory lies on Z:.
    root = prefix + "/dosdevices/" + lowerAscii(path[0]) + ":";
    path.remove_prefix(2);
  } else if (!isSeparator(path[0])) {
    const std::string current = currentDirectory();
    if (current.empty()) return std::nullopt;
    appendNames(current, "/", names);
  }
  appendNames(path, "\\/", names);

  std::string unixPath = root;
  for (const std::string& name : names) {
    const std::string found = entryName(unixPath, name);
    if (unixPath.back() != '/') unixPath += '/';
    unixPath += found;
  }
  return unixPath;
}

bool setCurrentDirectory(const std::string& folder) {
  if (folder.find('\0') != std::string::npos) return false;
  return ::chdir(folder.c_str()) == 0;
}

std::string currentDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

std::string executableFolder() {
  std::error_code error;
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const std::size_t lastSlash = executable.rfind('/');
  if (error || lastSlash == std::string::npos) return {};
  return executable.substr(0, lastSlash + 1);
}

}  // namespace platform
