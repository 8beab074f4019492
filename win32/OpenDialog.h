// The open dialog for header files: the system's own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace mhe {

struct PickedFile {
  std::string path;  // full path, UTF-8
  std::string name;  // the part after the folder, extension included
};

// Lets the user pick one header file, modal over owner and starting in the
// current directory. A name typed without an extension gets ".hdr"; a typed
// name that names no file is returned all the same. After a pick the picked
// file's folder is the current directory. Nothing when the user cancels or
// the dialog fails.
std::optional<PickedFile> pickHeaderFile(HWND owner);

}  // namespace mhe
