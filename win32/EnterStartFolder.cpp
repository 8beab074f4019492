#include "win32/EnterStartFolder.h"

#include "editor/Messages.h"
#include "editor/StartFolder.h"

namespace mhe {

// Kept apart from the files that include <windows.h>, whose MB_ and ID
// macros would clash with the names in editor/Messages.h.
std::optional<std::string> enterStartFolder() {
  if (const std::optional<std::string> error = chooseStartFolder()) return errorBoxText(*error);
  return std::nullopt;
}

}  // namespace mhe
