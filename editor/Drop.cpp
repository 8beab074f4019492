#include "editor/Drop.h"

#include "platform/Process.h"

namespace mhe {

std::optional<std::string> droppedFileToOpen(std::span<const std::string> dropped) {
  for (const std::string& path : dropped)
    if (!path.empty() && !isFolder(path) && !isDevice(path)) return path;
  return std::nullopt;
}

std::optional<std::string> fileToOpenOnDrop(const Editor& editor, std::span<const std::string> dropped) {
  if (editor.showsMessage()) return std::nullopt;
  return droppedFileToOpen(dropped);
}

}  // namespace mhe
