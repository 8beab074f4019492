// The JSON document that `apply` reads: the array that `show --json`
// writes, as it is or edited by hand or by a script.
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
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
  std::deque<FileSettings> files;  // grows without copying what it holds
  // What is wrong with the document, each naming the object and the key:
  // object 3 (level03.hdr): "spells": no spell is named 'Meteor'
  std::vector<std::string> errors;
};

// The most a document may hold. show --json writes about 650 bytes a file,
// so this is some 25,000 files. The reader keeps the text and about 100
// bytes of each object, so even a document of nothing but the smallest
// objects makes it hold no more than some 160 MB.
inline constexpr std::size_t kLargestDocument = std::size_t{16} << 20;

// Reads the input to its end or to a byte beyond kLargestDocument, and the
// document in it up to the first byte that makes it no JSON (a NUL byte, a
// byte beyond kLargestDocument, a flood of line ends): the reading stops
// there, at the first fault that makes it no JSON document of files
// (nesting deeper than show writes, a number out of range, a fault of
// syntax) or after a hundred faults of any kind. Every file is read or none
// is.
Document readDocument(std::istream& in);
Document readDocument(std::string_view text);

// The same read by nlohmann's JSON parser alone, which readDocument leaves
// plain JSON to a faster reader of its own: the fuzz target checks that
// the two read every text alike.
Document readDocumentFully(std::string_view text);

}  // namespace mhe
