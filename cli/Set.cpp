#include <string>

#include "cli/Commands.h"
#include "cli/Report.h"

namespace mhe {
namespace {

// "a.hdr: written" and the changes, one a line.
std::string changesText(const std::string& path, const char* outcome, const ReadResult& read,
                        const LevelSettings& before, const LevelSettings& after) {
  std::string text = path + ": " + outcome + "\n";
  const std::size_t changesStart = text.size();
  appendViewChanges(text, "  ", before, after);
  appendSaveNotes(text, "  ", read.header, after, read.file.size);
  if (text.size() == changesStart) text += "  no change\n";
  return text;
}

// Open, the edits, Save: the file is read and written by the window's own
// rules, through one handle under one lock held from the read to the write
// (a dry run reads it under a shared lock), and written only while its bytes
// are still those that were read.
bool setFile(const SetCommand& set, const std::string& path, std::ostream& out, std::ostream& errors) {
  std::uint64_t size = 0;
  const auto access = set.dryRun ? HeldHeaderFile::Access::ReadOnly : HeldHeaderFile::Access::ReadWrite;
  HeldHeaderFile file(path, access, [&](std::uint64_t fileSize) {
    size = fileSize;
    return set.anySize;
  });
  const ReadResult& read = file.read();
  if (read.outcome == ReadOutcome::Declined) {
    errors << errorLine(path + ": skipped: the size is " + std::to_string(size) + " bytes, not " +
                        std::to_string(kLevelHeaderSize) + " (--any-size changes it all the same)");
    return false;
  }
  if (read.outcome != ReadOutcome::Read) {
    errors << failureLine(path, read);
    return false;
  }

  const LevelSettings before = decodeHeader(read.header);
  const LevelSettings after = applyEdits(before, set.edits);
  if (!set.dryRun) {
    const WriteResult written = file.write(encodeHeader(after));
    if (written.outcome != WriteOutcome::Written) {
      errors << failureLine(path, written);
      return false;
    }
  }
  out << changesText(path, set.dryRun ? "not written (dry run)" : "written", read, before, after);
  return true;
}

}  // namespace

ExitStatus runSet(const SetCommand& set, std::ostream& out, std::ostream& errors) {
  ExitStatus status = kAllDone;
  for (const std::string& path : set.files)
    if (!setFile(set, path, out, errors)) status = kSomeFileFailed;
  return status;
}

}  // namespace mhe
