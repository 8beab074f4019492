// Reading the five known fields of a level header file and writing them back,
// twelve bytes in place. Every other byte of the file is never read and never
// written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "levelheader/LevelHeader.h"
#include "platform/HeaderFile.h"

namespace mhe {

// What a load learned of the file, so that a later save writes only into
// that same file.
struct LoadedFile {
  FileIdentity identity;
  std::uint64_t size = 0;
};

enum class ReadOutcome { Read, CannotOpen, Declined, CannotRead };

struct ReadResult {
  ReadOutcome outcome;
  LevelHeader header{};               // the fields, when outcome is Read
  LoadedFile file{};                  // when outcome is Read
  FileError error = FileError::None;  // why, for CannotOpen and CannotRead
};

// Asked, while the file is open, whether to go on with a file whose length is
// not kLevelHeaderSize.
using SizeQuestion = std::function<bool(std::uint64_t size)>;

// Opens path for shared reading and reads all five fields; bytes beyond the
// end of a short file read as 0. The file is closed again before returning.
ReadResult readLevelHeader(const std::string& path, const SizeQuestion& goOnWithSize);

// Changed: the path no longer names the file that was loaded (it was
// replaced, or a link now points elsewhere), or that file is now shorter than
// it was; nothing was written.
enum class WriteOutcome { Written, CannotOpen, Changed, CannotWrite };

struct WriteResult {
  WriteOutcome outcome;
  FileError error = FileError::None;  // why, for CannotOpen and CannotWrite
};

// Opens path for exclusive reading and writing, checks that it is still the
// loaded file and no shorter, and writes the five fields in place. Written
// only once the bytes are on disk and the file is closed. A file that was
// shorter than the fields when it was loaded grows to hold them.
WriteResult writeLevelHeader(const std::string& path, const LevelHeader& header, const LoadedFile& loaded);

}  // namespace mhe
