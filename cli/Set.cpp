#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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
// file is to stay as it is: no byte of it would change (by the window's
// rules, a file too short to hold the fields is lengthened).
std::optional<LevelHeader> headerToSave(const ReadResult& read, const FileChange& change, bool normalise) {
  Edits edits = change.edits;
  if (change.onlyWhereDiffering) edits = differingFrom(edits, decodeHeader(read.header));
  const LevelHeader saved = normalise ? savedByWindow(read.header, edits) : savedOnlyNamed(read.header, edits);
  const bool lengthens = normalise && read.file.size < kFieldsEnd;
  if (saved == read.header && !lengthens) return std::nullopt;
  return saved;
}

// The files copied aside in this run, so that a file named twice is copied
// before its first write alone, while it still holds what it held.
class Backups {
 public:
  explicit Backups(const SaveOptions& save) : save_(save) {}

  // Copies the held file aside, every byte read through its handle a piece
  // at a time, unless no backup is asked for or it was done before: the
  // backup's name, empty when none was made, or why it failed.
  std::string before(const std::string& path, HeldHeaderFile& file, std::string& failure) {
    const LoadedFile& loaded = file.read().file;
    if (!save_.backup || done_.contains({loaded.identity.volume, loaded.identity.index})) return {};
    const CopiedAside copied = copyFileAside(
        path, loaded.size, [&file](std::uint64_t offset, std::span<std::byte> piece) { return file.readAt(offset, piece); },
        *save_.backup, save_.backupSuffix);
    if (copied.error != FileError::None) {
      failure = "not written: no backup can be made: " + reasonText(copied.error);
      return {};
    }
    done_.insert({loaded.identity.volume, loaded.identity.index});
    return copied.path;
  }

 private:
  const SaveOptions& save_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> done_;
};

enum class Outcome { Written, WouldWrite, Unchanged, Skipped, Failed };

// What became of one file, as the bytes on disk tell it.
struct FileReport {
  std::string path;
  Outcome outcome;
  std::vector<Change> changes;  // for Written and WouldWrite
  std::string backup;           // the backup made, if any
  std::string error;            // for Skipped and Failed: why
};

std::string failureText(const Failure& failure) { return failure.text + ": " + failure.reason; }

// Whether the file, read as it stands without a lock, already shows every
// edit, so that no byte of it would change. A file that cannot be read so is
// left to the read under the lock, which says why.
bool alreadyShows(const FileChange& change, bool normalise) {
  const ReadResult read = surveyLevelHeader(change.path);
  return read.outcome == ReadOutcome::Read && !headerToSave(read, change, normalise);
}

// Open, the edits, Save: the file is read and written through one handle
// under one lock held from the read to the write (a dry run reads it under a
// shared lock), written only while its bytes are still those that were read,
// and only if a byte changes. A file that already shows the edits when read
// without a lock is unchanged, and is never opened for writing: a read-only
// one too. A file that may be a folder and is one is left to the caller:
// nothing then.
std::optional<FileReport> setFile(const FileChange& change, const SaveOptions& save, Backups& backups) {
  const std::string& path = change.path;
  if (!save.dryRun && alreadyShows(change, save.normalise)) return FileReport{path, Outcome::Unchanged, {}, {}, {}};
  const auto access = save.dryRun ? HeldHeaderFile::Access::ReadOnly : HeldHeaderFile::Access::ReadWrite;
  // Any size is read: the size matters only to a file that would be written.
  // What is written, or reported, comes from this read under the lock.
  HeldHeaderFile file(path, access, [](std::uint64_t) { return true; });
  const ReadResult& read = file.read();
  if (change.mayBeFolder && read.outcome == ReadOutcome::CannotOpen && read.error == FileError::IsFolder)
    return std::nullopt;
  if (read.outcome != ReadOutcome::Read) return FileReport{path, Outcome::Failed, {}, {}, failureText(readFailure(read))};

  const std::optional<LevelHeader> saved = headerToSave(read, change, save.normalise);
  if (!saved) return FileReport{path, Outcome::Unchanged, {}, {}, {}};
  const std::uint64_t size = read.file.size;
  if (size != kLevelHeaderSize && !save.anySize)
    return FileReport{path, Outcome::Skipped, {}, {}, "skipped: the size is " + std::to_string(size) +
                                                          " bytes, not " + std::to_string(kLevelHeaderSize) +
                                                          " (--any-size changes it all the same)"};
  std::vector<Change> changes = changesBetween(read.header, *saved, size);
  if (save.dryRun) return FileReport{path, Outcome::WouldWrite, std::move(changes), {}, {}};
  std::string failure;
  std::string backup = backups.before(path, file, failure);
  if (!failure.empty()) return FileReport{path, Outcome::Failed, {}, {}, std::move(failure)};
  const WriteResult written = file.write(*saved);
  if (written.outcome != WriteOutcome::Written)
    return FileReport{path, Outcome::Failed, {}, std::move(backup), failureText(writeFailure(written))};
  return FileReport{path, Outcome::Written, std::move(changes), std::move(backup), {}};
}

constexpr std::array<const char*, 5> kOutcomeNames{"written", "would-write", "unchanged", "skipped", "failed"};

const char* outcomeName(Outcome outcome) { return kOutcomeNames.at(static_cast<std::size_t>(outcome)); }

// A file's report as one line of JSON.
std::string jsonLine(const FileReport& report) {
  nlohmann::ordered_json object;
  object["file"] = report.path;
  if (!isUtf8(report.path)) object["fileBytes"] = toBase64(report.path);
  object["outcome"] = outcomeName(report.outcome);
  object["changes"] = nlohmann::ordered_json::array();
  for (const Change& change : report.changes)
    object["changes"].push_back({{"name", change.name}, {"before", change.before}, {"after", change.after}});
  if (!report.backup.empty()) object["backup"] = report.backup;
  if (!report.error.empty()) object["error"] = report.error;
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// "a.hdr: written" and the changes, one a line.
std::string textReport(const FileReport& report) {
  const std::string shown = shownName(report.path);
  if (report.outcome == Outcome::Unchanged) return shown + ": unchanged\n";
  std::string text = shown + (report.outcome == Outcome::WouldWrite ? ": not written (dry run)\n" : ": written\n");
  for (const Change& change : report.changes) appendLine(text, "  ", {change.name, ": ", change.before, " -> ", change.after});
  if (!report.backup.empty()) appendLine(text, "  ", {"backup: ", shownName(report.backup)});
  return text;
}

// Prints each file's report as it comes, counts the outcomes, and sums them
// up at the end.
class Reports {
 public:
  // fileExpected: a run that finds no file to work on fails.
  Reports(const SaveOptions& save, bool fileExpected, std::ostream& out, std::ostream& errors)
      : save_(save), fileExpected_(fileExpected), out_(out), errors_(errors) {}

  void add(const FileReport& report) {
    ++counts_.at(static_cast<std::size_t>(report.outcome));
    const bool trouble = report.outcome == Outcome::Skipped || report.outcome == Outcome::Failed;
    if (trouble) errors_ << errorLine(shownName(report.path) + ": " + report.error);
    if (save_.quiet && !trouble) return;
    if (save_.json) {
      out_ << jsonLine(report);
    } else if (!trouble) {
      out_ << textReport(report);
    }
  }

  // An argument that named no file to work on: a folder with no header file
  // in it, or a pattern that matched none.
  void notice(const NamedFile& file) { errors_ << failureLine(file.path, *file.failure); }

  // "40 files: 12 written, 26 unchanged, 2 skipped, 0 failed", after more
  // than one file; the status for them all.
  ExitStatus finish() {
    std::size_t files = 0;
    for (const std::size_t count : counts_) files += count;
    const auto count = [&](Outcome outcome) { return std::to_string(counts_.at(static_cast<std::size_t>(outcome))); };
    if (files > 1 && !save_.quiet)
      errors_ << files << " files: "
              << (save_.dryRun ? count(Outcome::WouldWrite) + " would be written" : count(Outcome::Written) + " written")
              << ", " << count(Outcome::Unchanged) << " unchanged, " << count(Outcome::Skipped) << " skipped, "
              << count(Outcome::Failed) << " failed\n";
    const bool allDone = (files > 0 || !fileExpected_) && counts_.at(static_cast<std::size_t>(Outcome::Skipped)) == 0 &&
                         counts_.at(static_cast<std::size_t>(Outcome::Failed)) == 0;
    return allDone ? kAllDone : kSomeFileFailed;
  }

 private:
  const SaveOptions& save_;
  bool fileExpected_;
  std::ostream& out_;
  std::ostream& errors_;
  std::array<std::size_t, kOutcomeNames.size()> counts_{};
};

// The settings of the header --from names, or why there are none: a file
// that is not a 616-byte header is refused (with --any-size it is read as
// the window reads it after Yes, bytes beyond its end as 0).
std::optional<LevelHeader> sourceHeader(const std::string& path, bool anySize, std::string& why) {
  std::uint64_t size = 0;
  const ReadResult source = readLevelHeader(path, [&](std::uint64_t fileSize) {
    size = fileSize;
    return anySize;
  });
  if (source.outcome == ReadOutcome::Read) return source.header;
  why = source.outcome == ReadOutcome::Declined
            ? "the size is " + std::to_string(size) + " bytes, not " + std::to_string(kLevelHeaderSize) +
                  ": no header to copy from (--any-size reads it as the window does)."
            : failureText(readFailure(source));
  return std::nullopt;
}

// The document, read from standard input for "-"; nothing, with why, when
// it cannot be read.
std::optional<Document> readDocumentNamed(const std::string& name, std::istream& standardInput, std::string& why) {
  std::ifstream file;
  if (name != "-") {
    file.open(std::filesystem::path(std::u8string(name.begin(), name.end())), std::ios::binary);
    if (!file) {
      why = reasonText(errorOf(errno));
      return std::nullopt;
    }
  }
  std::istream& in = name == "-" ? standardInput : file;
  Document document = readDocument(in);
  if (in.bad()) {
    why = "Input/output error.";
    return std::nullopt;
  }
  return document;
}

}  // namespace

ExitStatus runSet(const SetCommand& set, std::ostream& out, std::ostream& errors) {
  Edits edits = set.edits;
  if (set.from) {
    std::string why;
    const std::optional<LevelHeader> source = sourceHeader(*set.from, set.save.anySize, why);
    if (!source) {
      errors << errorLine(shownName(*set.from) + ": " + why + " Nothing was written.");
      return kSomeFileFailed;
    }
    edits = overlay(editsShowing(decodeHeader(*source)), set.edits);
  }
  Backups backups(set.save);
  Reports reports(set.save, true, out, errors);
  forEachNamedFile(set.files, set.recursive, [&](const NamedFile& file) {
    if (file.failure) {
      if (file.namesNoFile) {
        reports.notice(file);
      } else {
        reports.add({file.path, Outcome::Failed, {}, {}, failureText(*file.failure)});
      }
      return false;
    }
    const std::optional<FileReport> report = setFile({file.path, edits, false, file.given}, set.save, backups);
    if (report) reports.add(*report);
    return !report;
  });
  return reports.finish();
}

ExitStatus runApply(const ApplyCommand& apply, std::istream& in, std::ostream& out, std::ostream& errors) {
  const std::string& name = apply.files.front();
  const std::string shown = name == "-" ? "standard input" : shownName(name);
  std::string why;
  std::optional<Document> document = readDocumentNamed(name, in, why);
  if (!document) {
    errors << errorLine(shown + ": cannot be read: " + why);
    return kUsageError;
  }
  if (!document->errors.empty()) {
    for (const std::string& error : document->errors) errors << errorLine(shown + ": " + error);
    errors << errorLine(shown + ": nothing was applied");
    return kUsageError;
  }
  Backups backups(apply.save);
  Reports reports(apply.save, false, out, errors);
  for (FileSettings& file : document->files)
    if (const std::optional<FileReport> report = setFile({std::move(file.path), file.edits, true}, apply.save, backups))
      reports.add(*report);
  return reports.finish();
}

}  // namespace mhe
