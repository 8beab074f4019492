// The process in a web page: it has no current directory, no folder of its
// own and no command line, and a path is the name the page gave a pick
// (HeaderFile_web.js), which the page alone can say is a file or a folder.
#include "platform/Process.h"

extern "C" {
// 0 nothing, 1 a file, 2 a folder, 3 a device.
int mhe_page_kind_of(const char* path);
}

namespace mhe {
namespace {

enum class Kind { None, File, Folder, Device };

Kind kindOf(const std::string& path) { return static_cast<Kind>(mhe_page_kind_of(path.c_str())); }

}  // namespace

bool setCurrentDirectory(const std::string&) { return false; }

bool canEnterFolder(const std::string&) { return false; }

bool isFolder(const std::string& path) { return kindOf(path) == Kind::Folder; }

bool isDevice(const std::string& path) { return kindOf(path) == Kind::Device; }

std::string currentDirectory() { return {}; }

std::string executableFolder() { return {}; }

std::string fileNameOf(const std::string& path) {
  const std::size_t lastSeparator = path.rfind('/');
  return lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
}

}  // namespace mhe
