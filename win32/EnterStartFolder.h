// The window's creation handler: chooses the folder the first Open starts in.
#pragma once

#include <optional>
#include <string>

namespace mhe {

// Makes the start folder current; returns the text of the error box to show
// when the installation record could not be read, else nothing.
std::optional<std::string> enterStartFolder();

}  // namespace mhe
