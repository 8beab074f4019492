// The window's creation handler: chooses the folder the first Open starts in.
#pragma once

#include <optional>

#include "editor/Messages.h"

namespace mhe {

// Makes the start folder current; returns the error box to show when the
// installation record could not be read, else nothing.
std::optional<ShownMessage> enterStartFolder();

}  // namespace mhe
