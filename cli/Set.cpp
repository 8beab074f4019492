#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/Document.h"
#include "cli/FileArguments.h"
#include "cli/FileNames.h"
#include "cli/Report.h"
#include "platform/Folder.h"

namespace mhe {
namespace {

// One file to change, and how.
struct FileChange {
  std::string path;
  Edits edits;
  // apply: only the edits that differ from what the file shows count, and a
  // file that shows them all already is left alone.
  bool onlyWhereDiffering = false;
  bool mayBeFolder = false;  // named on the command line as it is
};

// The header a save writes into the file that was read, or nothing when the
// file is to stay as it is: its twelve bytes would not change, and it is
// long enough to hold them.
std::optional<LevelHeader> headerToSave(const ReadResult& read, const FileChange& change, bool onlyNamed) {
  Edits edits = change.edits;
  if (change.onlyWhereDiffering) {
    edits = differingFrom(edits, decodeHeader(read.header));
    if (isEmpty(edits)) return std::nullopt;
  }
  const LevelHeader saved = onlyNamed ? savedOnlyNamed(read.header, edits) : savedByWindow(read.header, edits);
  if (saved == read.header && read.file.size >= kFieldsEnd) return std::nullopt;
  return saved;
}

// The files copied aside in this run, so that a file named twice is copied
// before its first write alone, while it still holds what it held.
class Backups {
 public:
  explicit Backups(const std::optional<std::string>& suffix) : suffix_(suffix) {}

  // Copies the held file aside, every byte read through its handle, unless
  // there is no suffix or it was done before; why it failed, if it did.
  std::optional<std::string> before(const std::string& path, HeldHeaderFile& file) {
    const LoadedFile& loaded = file.read().file;
    if (!suffix_ || done_.contains({loaded.identity.volume, loaded.identity.index})) return std::nullopt;
    const std::string backup = path + *suffix_;
    const std::optional<std::vector<std::byte>> bytes = file.wholeFile();
    const std::error_code error =
        bytes ? copyFileAside(path, *bytes, backup) : std::make_error_code(std::errc::io_error);
    if (error) {
      const std::string shown = shownName(backup);
      return "not written: the backup " + shown + " cannot be made: " + systemReason(error);
    }
    done_.insert({loaded.identity.volume, loaded.identity.index});
    return std::nullopt;
  }

 private:
  std::optional<std::string> suffix_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> done_;
};

// "a.hdr: written" and the changes, one a line.
std::string changesText(const std::string& path, const ReadResult& read, const std::optional<LevelHeader>& saved,
                        const SaveOptions& save) {
  if (!saved) return shownName(path) + ": unchanged\n";
  std::string text = shownName(path) + (save.dryRun ? ": not written (dry run)\n" : ": written\n");
  const LevelSettings before = decodeHeader(read.header);
  const LevelSettings after = decodeHeader(*saved);
  if (!save.onlyNamed) {
    appendViewChanges(text, "  ", before, after);
    appendSaveNotes(text, "  ", read.header, after, read.file.size);
    return text;
  }
  // A tick that shows the same may still have gained its own bit.
  const std::size_t changesStart = text.size();
  appendViewChanges(text, "  ", before, after);
  if (text.size() == changesStart) appendFieldChanges(text, "  ", read.header, *saved);
  appendSizeNotes(text, "  ", read.file.size);
  return text;
}

enum class SetOutcome { Done, Failed, IsFolder };

// Open, the edits, Save: the file is read and written by the window's own
// rules, through one handle under one lock held from the read to the write
// (a dry run reads it under a shared lock), written only while its bytes are
// still those that were read, and only if a byte changes. A file that may be
// a folder and is one is left to the caller.
SetOutcome setFile(const FileChange& change, const SaveOptions& save, Backups& backups, std::ostream& out,
                   std::ostream& errors) {
  const std::string& path = change.path;
  std::uint64_t size = 0;
  const auto access = save.dryRun ? HeldHeaderFile::Access::ReadOnly : HeldHeaderFile::Access::ReadWrite;
  HeldHeaderFile file(path, access, [&](std::uint64_t fileSize) {
    size = fileSize;
    return save.anySize;
  });
  const ReadResult& read = file.read();
  if (change.mayBeFolder && read.outcome == ReadOutcome::CannotOpen && read.error == FileError::IsFolder)
    return SetOutcome::IsFolder;
  if (read.outcome == ReadOutcome::Declined) {
    errors << errorLine(shownName(path) + ": skipped: the size is " + std::to_string(size) + " bytes, not " +
                        std::to_string(kLevelHeaderSize) + " (--any-size changes it all the same)");
    return SetOutcome::Failed;
  }
  if (read.outcome != ReadOutcome::Read) {
    errors << failureLine(path, read);
    return SetOutcome::Failed;
  }

  const std::optional<LevelHeader> saved = headerToSave(read, change, save.onlyNamed);
  if (saved && !save.dryRun) {
    if (const std::optional<std::string> failed = backups.before(path, file)) {
      errors << errorLine(shownName(path) + ": " + *failed);
      return SetOutcome::Failed;
    }
    const WriteResult written = file.write(*saved);
    if (written.outcome != WriteOutcome::Written) {
      errors << failureLine(path, written);
      return SetOutcome::Failed;
    }
  }
  if (!save.quiet) out << changesText(path, read, saved, save);
  return SetOutcome::Done;
}

// The document's text, from standard input for "-"; nothing, with why, when
// it cannot be read.
std::optional<std::string> readDocumentText(const std::string& name, std::istream& standardInput, std::string& why) {
  std::ifstream file;
  if (name != "-") {
    file.open(std::filesystem::path(std::u8string(name.begin(), name.end())), std::ios::binary);
    if (!file) {
      why = systemReason({errno, std::generic_category()});
      return std::nullopt;
    }
  }
  std::istream& in = name == "-" ? standardInput : file;
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    why = "Input/output error.";
    return std::nullopt;
  }
  return text;
}

}  // namespace

ExitStatus runSet(const SetCommand& set, std::ostream& out, std::ostream& errors) {
  Edits edits = set.edits;
  if (set.from) {
    const ReadResult source = readLevelHeader(*set.from, [](std::uint64_t) { return true; });
    if (source.outcome != ReadOutcome::Read) {
      errors << failureLine(*set.from, source);
      return kSomeFileFailed;
    }
    edits = overlay(editsShowing(decodeHeader(source.header)), set.edits);
  }
  ExitStatus status = kAllDone;
  Backups backups(set.save.backupSuffix);
  forEachNamedFile(set.files, set.recursive, [&](const NamedFile& file) {
    if (file.failure) {
      errors << failureLine(file.path, *file.failure);
      status = kSomeFileFailed;
      return false;
    }
    const SetOutcome outcome = setFile({file.path, edits, false, file.given}, set.save, backups, out, errors);
    if (outcome == SetOutcome::Failed) status = kSomeFileFailed;
    return outcome == SetOutcome::IsFolder;
  });
  return status;
}

ExitStatus runApply(const ApplyCommand& apply, std::istream& in, std::ostream& out, std::ostream& errors) {
  const std::string& name = apply.files.front();
  const std::string shown = name == "-" ? "standard input" : shownName(name);
  std::string why;
  const std::optional<std::string> text = readDocumentText(name, in, why);
  if (!text) {
    errors << errorLine(shown + ": cannot be read: " + why);
    return kUsageError;
  }
  Document document = readDocument(*text);
  if (!document.errors.empty()) {
    for (const std::string& error : document.errors) errors << errorLine(shown + ": " + error);
    errors << errorLine(shown + ": nothing was applied");
    return kUsageError;
  }
  ExitStatus status = kAllDone;
  Backups backups(apply.save.backupSuffix);
  for (FileSettings& file : document.files)
    if (setFile({std::move(file.path), file.edits, true}, apply.save, backups, out, errors) != SetOutcome::Done)
      status = kSomeFileFailed;
  return status;
}

}  // namespace mhe
