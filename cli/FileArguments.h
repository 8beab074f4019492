// The files that the file arguments of show and set name: files as they
// are, the level headers in folders, and on Windows the names that patterns
// match.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/Report.h"
#include "platform/HeaderFile.h"

namespace mhe {

// A file to work on, or an argument (a folder or a pattern) that could not
// be turned into files, and why.
struct NamedFile {
  std::string path;
  std::optional<Failure> failure;
  // Named on the command line as it is, so it may be a folder: the system is
  // not asked what it is before it is opened as a file.
  bool given = false;
  // With failure: the argument is a folder that holds no header file, or a
  // pattern that matches none; nothing failed, but there is no file.
  bool namesNoFile = false;
  // Found in a folder whose listing said it is a regular file with this
  // identity (see HeaderFile::openListedForSurvey).
  std::optional<FileIdentity> listedAs = std::nullopt;
};

// Calls each(file) for every file that the arguments name, in their order.
// An argument is first taken as a file; each answers true when opening it
// found a folder (only a given file can be one), and the folder then stands
// for the files directly in it whose names end in ".hdr" in any case, in
// name order, and with recursive then for those of its folders, each in the
// same way. Names that begin with "." are left out, and so are links to
// folders while descending. A pattern (on Windows) stands for the names it
// matches, in name order, a folder among them walked as above. A folder
// (walked from an argument) or a pattern in which no file is found comes as
// a failure with namesNoFile. Answers whether any file was found.
bool forEachNamedFile(const std::vector<std::string>& arguments, bool recursive,
                      const std::function<bool(const NamedFile& file)>& each);

}  // namespace mhe
