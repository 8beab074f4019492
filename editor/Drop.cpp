#include "editor/Drop.h"

#include "platform/Process.h"

namespace mhe {

std::optional<std::string> droppedFileToOpen(std::span<const std::string> dropped) {
  for (const std::string& path : dropped)
    if (!path.empty() && !isFolder(path) && !isDevice(path)) return path;
  return std::nullopt;
}

void openDroppedFile(Editor& editor, std::span<const std::string> dropped) {
  if (editor.showsMessage()) return;
  const std::optional<std::string> path = droppedFileToOpen(dropped);
  if (!path) return;
  // A failure leaves the current directory where it was, as a pick does.
  setCurrentDirectory(path->substr(0, path->size() - fileNameOf(*path).size()));
  editor.openPickedFile(*path);
}

}  // namespace mhe
