// What the open dialog offers, the same in every front-end: one file type
// and the extension a name typed without one gets.
#pragma once

namespace mhe {

struct OpenDialogSettings {
  const char* fileTypeName;      // the file type as the dialog lists it
  const char* fileTypePattern;   // the names it shows
  const char* defaultExtension;  // without its dot
};

inline constexpr OpenDialogSettings kOpenDialog{"Morvane Header (*.hdr)", "*.hdr", "hdr"};

}  // namespace mhe
