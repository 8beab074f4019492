#include "platform/PathMapping.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/WineRegistry.h"

namespace mhe {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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
    if (equalsIgnoringAsciiCase(entry->d_name, name)) return entry->d_name;
  }
  return name;
}

}  // namespace

std::optional<std::string> localPathOf(std::string_view windowsPath) {
  std::string_view path = windowsPath;
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return std::nullopt;

  std::string root = "/";  // the Linux folder that the path's drive root stands for
  std::vector<std::string> names;
  if (hasDriveLetter(path)) {
    // "C:name" is taken from the drive's root: the current directory lies on Z:.
    const std::optional<std::string> prefix = winePrefix();
    if (!prefix) return std::nullopt;
    root = *prefix + "/dosdevices/" + lowerAscii(path[0]) + ":";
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

}  // namespace mhe
