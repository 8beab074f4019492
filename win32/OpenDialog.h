// The open dialog for header files: the system's own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace mhe {

// Lets the user pick one header file, modal over owner and starting in the
// current directory (as setCurrentDirectory keeps it, whatever its length;
// a bare name typed is found there). A name typed without an extension gets ".hdr"; a typed
// name that names no file is returned all the same. After a pick the picked
// file's folder is the current directory. Returns the full path (UTF-8), or
// nothing when the user cancels or the dialog fails.
std::optional<std::string> pickHeaderFile(HWND owner);

}  // namespace mhe
