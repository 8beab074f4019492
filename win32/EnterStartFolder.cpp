#include "win32/EnterStartFolder.h"

#include "editor/StartFolder.h"

namespace mhe {

std::optional<ShownMessage> enterStartFolder() {
  if (const std::optional<std::string> error = chooseStartFolder()) return shownMessage(kUnreadableRecord, *error);
  return std::nullopt;
}

}  // namespace mhe
