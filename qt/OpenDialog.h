// The open dialog for header files.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace mhe {

// Lets the user pick one header file in Qt's own file dialog, modal for the
// whole application and starting in the current directory. A name typed
// without an extension gets ".hdr"; a typed name that names no file is
// returned all the same. After a pick the picked file's folder becomes the
// current directory. Returns the full path (8-bit, as the file system holds
// it), or nothing when the user cancels.
std::optional<std::string> pickHeaderFile(QWidget* owner);

}  // namespace mhe
