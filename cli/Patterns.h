// Arguments that are patterns, as "*.hdr". A shell on Linux expands them
// before the program starts; the shells of Windows hand them over as they
// are, so there the program expands them itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Folder.h"

namespace mhe {

struct PatternMatches {
  std::string folder;                 // the pattern's folder part as written: empty, or ending in a separator
  std::vector<FolderEntry> entries;   // the entries of that folder that match, in no order
  FileError error = FileError::None;  // why the folder could not be listed
};

// Nothing when argument is no pattern: always on Linux; on Windows when the
// last part of its path holds no * (any run of characters) and no ?
// (any one character). The last part is matched ignoring case, as Windows
// matches names; the folder part is taken as written.
std::optional<PatternMatches> expandPattern(const std::string& argument);

}  // namespace mhe
