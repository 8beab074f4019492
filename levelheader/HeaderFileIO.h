// Reading the five known fields of a level header file and writing them back,
// twelve bytes in place, only over the bytes that were read.
//
// A load reads the first bytes of the file, the whole header (at most 616
// bytes), keeps them, and takes the fields from them. A save reads them again
// under its exclusive lock, on the handle it writes through, and writes only
// when they are the same: then the write is exactly what it would have been
// had nobody touched the file. It writes bytes 0 to 99 in one call, the new
// fields and, between them, bytes 8 to 95 as they were read; no other byte.
// A save that fails part way is undone as far as the system lets it, and its
// outcome says what the file holds: the bytes that were read, the new ones,
// or neither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "levelheader/LevelHeader.h"
#include "platform/HeaderFile.h"

namespace mhe {

// What a load read of the file, so that a later save writes only over it.
struct LoadedFile {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::vector<std::byte> bytes;  // the first min(size, 616) bytes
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

// Opens path for shared reading and reads the header; fields beyond the end
// of a short file read as 0. The file is closed again before returning.
ReadResult readLevelHeader(const std::string& path, const SizeQuestion& goOnWithSize);

// Reads the header as readLevelHeader does, whatever the file's size, but
// without a lock: for a survey of many files, each reported as it stands
// when read, even while another program holds it. With listed, the file is
// one that a folder's listing said is a regular file with that identity
// (see HeaderFile::openListedForSurvey).
ReadResult surveyLevelHeader(const std::string& path, const std::optional<FileIdentity>& listed = std::nullopt);

// Changed: the file is not the one that was loaded (the path was given to
// another file), it is shorter than it was, or its first bytes (up to 616)
// are not those that were read; nothing was written.
// After a write, flush or close that failed, the bytes that were read are
// written back and the file is read again, and what it holds decides:
// exactly the bytes that were read, CannotWrite; exactly the new ones, and
// flushed to disk, Written; anything else (part of the new bytes, new bytes
// not known to be on disk, or a file that cannot be read back) PartlyWritten.
enum class WriteOutcome { Written, CannotOpen, Changed, CannotWrite, PartlyWritten };

struct WriteResult {
  WriteOutcome outcome;
  FileError error = FileError::None;  // why, for CannotOpen, CannotWrite and PartlyWritten
  // When Written, what the file holds now: a later save writes over this.
  // When PartlyWritten, what it held before, so that it can be put back.
  LoadedFile file{};
};

// Opens path for exclusive reading and writing and writes header over the
// loaded file, unless it changed since: bytes 0 to 99 in one call, then a
// flush and a close. Written once the bytes are on disk. When a call fails,
// the outcome is what the file holds afterwards (see WriteOutcome). A file
// that was shorter than the fields when it was loaded grows to hold them,
// zeros between.
WriteResult writeLevelHeader(const std::string& path, const LevelHeader& header, const LoadedFile& loaded);

// A level header file held open from the read of its fields to the write of
// new ones, through one handle under one lock: opened for writing, no
// program that locks the file gets in between, and the file written is the
// file that was read, written only while its path still leads to it. The caller may
// do what it needs between read() and write() (copy the file, or decide not
// to write at all); the file stays open and locked until write() or until
// this goes.
class HeldHeaderFile {
 public:
  enum class Access {
    Survey,     // without a lock; write() is refused
    ReadOnly,   // under a shared lock; write() is refused
    ReadWrite,  // under an exclusive lock
  };

  // Opens path and reads the header, as readLevelHeader does; on Windows
  // with the share modes of a load or of a save.
  HeldHeaderFile(const std::string& path, Access access, const SizeQuestion& goOnWithSize);

  const ReadResult& read() const { return read_; }

  // Fills piece with the file's bytes from offset, read through the held
  // handle, for a copy made before writing (on Windows no other handle may
  // read the file while it is held for writing); bytes beyond the end read
  // as 0. False when the read fails or the file is not open.
  bool readAt(std::uint64_t offset, std::span<std::byte> piece);

  // Writes header over what was read, as writeLevelHeader does, and closes
  // the file; Changed, and nothing written, when the path leads to another
  // file now. Only once, only after a read that succeeded, only for
  // ReadWrite.
  WriteResult write(const LevelHeader& header);

 private:
  std::string path_;
  std::optional<HeaderFile> file_;
  Access access_;
  ReadResult read_;
};

}  // namespace mhe
