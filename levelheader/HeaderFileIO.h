// Reading the five known fields of a level header file and writing them back,
// twelve bytes in place. Every other byte of the file is never read and never
// written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "levelheader/LevelHeader.h"

namespace mhe {

enum class ReadOutcome { Read, CannotOpen, Declined, CannotRead };

struct ReadResult {
  ReadOutcome outcome;
  LevelHeader header{};  // the fields, when outcome is Read
};

// Asked, while the file is open, whether to go on with a file whose length is
// not kLevelHeaderSize.
using SizeQuestion = std::function<bool(std::uint64_t size)>;

// Opens path for shared reading and reads all five fields; bytes beyond the
// end of a short file read as 0. The file is closed again before returning.
ReadResult readLevelHeader(const std::string& path, const SizeQuestion& goOnWithSize);

enum class WriteOutcome { Written, CannotOpen, CannotWrite };

// Opens path for exclusive reading and writing and writes the five fields in
// place. Written only once the bytes are on disk and the file is closed.
WriteOutcome writeLevelHeader(const std::string& path, const LevelHeader& header);

}  // namespace mhe
