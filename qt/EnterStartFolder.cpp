#include "qt/EnterStartFolder.h"

#include <optional>
#include <string>

#include "editor/StartFolder.h"
#include "qt/MessageBox.h"

namespace mhe {

void enterStartFolder() {
  if (const std::optional<std::string> error = chooseStartFolder())
    showMessageBox(nullptr, shownMessage(kUnreadableRecord, *error));
}

}  // namespace mhe
