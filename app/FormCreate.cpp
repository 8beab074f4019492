#include "app/FormCreate.h"

#include <optional>
#include <string>

#include "app/LevelFolder.h"
#include "platform/MessageBox.h"

void FormCreate() {
  if (const std::optional<std::string> error = chooseStartFolder()) platform::showErrorBox(*error);
}
