#include "platform/Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace mhe {

bool setCurrentDirectory(const std::string& folder) {
  if (folder.find('\0') != std::string::npos) return false;
  return ::chdir(folder.c_str()) == 0;
}

bool canEnterFolder(const std::string& folder) {
  struct stat status {};
  return folder.find('\0') == std::string::npos && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
}

bool isFolder(const std::string& path) {
  struct stat status {};
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isDevice(const std::string& path) {
  struct stat status {};
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &status) == 0 &&
         (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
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

std::string fileNameOf(const std::string& path) {
  const std::size_t lastSeparator = path.rfind('/');
  return lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
}

std::vector<std::string> commandLineArguments(int argc, char* argv[]) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace mhe
