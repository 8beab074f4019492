#include "editor/Drop.h"

#include <filesystem>
#include <system_error>

#include "platform/Process.h"

namespace mhe {
namespace {

// Paths are UTF-8 on Windows and the file system's bytes elsewhere; as
// UTF-8 text, std::filesystem takes both.
bool isFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
}

}  // namespace

std::optional<std::string> droppedFileToOpen(std::span<const std::string> dropped) {
  for (const std::string& path : dropped)
    if (!path.empty() && !isFolder(path)) return path;
  return std::nullopt;
}

void openDroppedFile(Editor& editor, std::span<const std::string> dropped) {
  const std::optional<std::string> path = droppedFileToOpen(dropped);
  if (!path) return;
  // A failure leaves the current directory where it was, as a pick does.
  setCurrentDirectory(path->substr(0, path->size() - fileNameOf(*path).size()));
  editor.openPickedFile(*path);
}

}  // namespace mhe
