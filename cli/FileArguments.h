// The files that the file arguments of show and set name: files as they
// are, the level headers in folders, and on Windows the names that patterns
// match.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Report.h"

namespace mhe {

// A file to work on, or an argument (a folder or a pattern) that could not
// be turned into files, and why.
struct NamedFile {
  std::string path;
  std::optional<Failure> failure;
};

// The files, in the order of the arguments. A folder stands for the files
// directly in it whose names end in ".hdr" in any case, in name order;
// with recursive, then for those of its folders, each in the same way.
// Names that begin with "." are left out, and so are links to folders while
// descending. A pattern (on Windows) stands for the names it matches, in
// name order, each taken as if it were an argument; one that matches none is
// a failure. Anything else is a file, whether or not it exists.
std::vector<NamedFile> filesNamedBy(const std::vector<std::string>& arguments, bool recursive);

}  // namespace mhe
