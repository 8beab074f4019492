// The JSON document that `apply` reads: the array that `show --json`
// writes, as it is or edited by hand or by a script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Edits.h"

namespace mhe {

// One object of the document: the file it names and the settings it gives.
// A group key ("spells") gives every tick of its group, on when listed and
// off when not; a key left out leaves those settings alone.
struct FileSettings {
  std::string path;  // the bytes of "fileBytes" when it is given, else "file"
  Edits edits;
};

struct Document {
  std::vector<FileSettings> files;
  // What is wrong with the document, each naming the object and the key:
  // object 3 (level03.hdr): "spells": no spell is named 'Meteor'
  std::vector<std::string> errors;
};

Document readDocument(std::string_view text);

}  // namespace mhe
