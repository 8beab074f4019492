#include "gamelocation/PathMapping.h"

namespace mhe {

// On Windows a Windows path is already the local one. Text holding a NUL
// names nothing: the system would read only up to the NUL.
std::optional<std::string> localPathOf(std::string_view windowsPath, const std::string& /*origin*/) {
  if (windowsPath.empty() || windowsPath.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(windowsPath);
}

}  // namespace mhe
