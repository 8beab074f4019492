#include "editor/Messages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace mhe {

std::string withFullStop(std::string_view reason) {
  std::string text(reason);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

const char* iconName(Icon icon) {
  switch (icon) {
    case Icon::Error: return "error";
    case Icon::Warning: return "warning";
    case Icon::Information: break;
  }
  return "information";
}

ShownMessage shownMessage(const Message& message, std::string_view subject, std::string detail) {
  std::string text = message.text;
  switch (message.subject) {
    case Subject::None: break;
    case Subject::FileName: text.append(" \"").append(subject).append("\" !"); break;
    case Subject::Reason: text = withFullStop(subject); break;
  }
  return {std::move(text), std::move(detail), message.buttons, message.icon, message.defaultAnswer};
}

namespace {

// An error the program has no words of its own for: the system's words for
// its code, and the code ("Stale file handle (error 116)."), when it holds
// one.
std::string unlistedReasonText(const FileError& error) {
  if (error.source == FileError::Source::None) return "The system reported an unexpected error.";
  std::string text = systemReasonText(error);
  if (text.empty()) text = "The system reported an unexpected error";
  return text + " (error " + std::to_string(error.code) + ").";
}

}  // namespace

std::string reasonText(const FileError& error, std::string_view valueName) {
  switch (error.kind) {
    case FileError::None: return {};
    case FileError::NotFound: return "No such file.";
    case FileError::AccessDenied: return "Permission denied.";
    case FileError::ReadOnlyFile: return "The file is read-only.";
    case FileError::Locked: return "The file is locked by another program.";
    case FileError::IsFolder: return "It is a folder, not a file.";
    case FileError::NotRegularFile: return "It is not a regular file.";
    case FileError::LinkLoop: return "Too many levels of symbolic links.";
    case FileError::NameTooLong: return "The name is too long.";
    case FileError::ReadOnlyFileSystem: return "The file system is read-only.";
    case FileError::NoSpace: return "No space left on the disk.";
    case FileError::InputOutput: return "Input/output error.";
    case FileError::ShortWrite: return "Not all of the bytes could be written.";
    case FileError::AlreadyExists: return "A file of that name exists already.";
    case FileError::InvalidDataType: return "Invalid data type for '" + std::string(valueName) + "'";
    case FileError::UnreadableData: return "Failed to get data for '" + std::string(valueName) + "'";
    case FileError::ChangedDuringSave: return kChangedReason;
    case FileError::ChangedSincePicked: return "The file was changed since it was picked; open it again.";
    case FileError::Other: break;
  }
  return unlistedReasonText(error);
}

std::optional<OutcomeMessage> outcomeMessage(const ReadResult& result) {
  switch (result.outcome) {
    case ReadOutcome::Read:
    case ReadOutcome::Declined: return std::nullopt;
    case ReadOutcome::CannotOpen: return OutcomeMessage{kCannotOpen, reasonText(result.error)};
    case ReadOutcome::CannotRead: break;
  }
  return OutcomeMessage{kCannotRead, reasonText(result.error)};
}

namespace {

// "25 C0 ED F4 EB 7F 81 E2 at offset 0 and 00 07 03 40 at offset 96": the
// bytes a save writes into, as the file held them, a run of neighbours at a
// time; bytes beyond the end of a short file are left out.
std::string earlierBytesText(const LoadedFile& earlier) {
  std::array<bool, kFieldsEnd> owned{};
  for (const FieldPlace& place : kFieldPlaces) std::fill_n(owned.begin() + place.offset, place.width, true);
  const std::size_t held = std::min(earlier.bytes.size(), owned.size());
  std::string text;
  for (std::size_t start = 0; start < held; ++start) {
    if (!owned[start]) continue;
    if (!text.empty()) text += " and ";
    std::size_t at = start;
    for (; at < held && owned[at]; ++at) {
      const auto value = std::to_integer<unsigned>(earlier.bytes[at]);
      if (at != start) text += ' ';
      text += "0123456789ABCDEF"[value >> 4];
      text += "0123456789ABCDEF"[value & 0xF];
    }
    text += " at offset " + std::to_string(start);
    start = at;
  }
  return text;
}

// The write's own reason, then what the file may hold and how to put it back.
std::string partlyWrittenReason(const WriteResult& result) {
  std::string text = reasonText(result.error);
  if (!text.empty()) text += ' ';
  text += "The file may hold part of the new settings; ";
  const std::string bytes = earlierBytesText(result.file);
  if (!bytes.empty()) text += "its earlier bytes were " + bytes;
  if (result.file.size < kFieldsEnd)
    text += (bytes.empty() ? "it was " : ", and it was ") + std::to_string(result.file.size) + " bytes long";
  return text + '.';
}

}  // namespace

OutcomeMessage outcomeMessage(const WriteResult& result, const char* changedReason) {
  switch (result.outcome) {
    case WriteOutcome::Written: return {kSaved, {}};
    case WriteOutcome::CannotOpen: return {kCannotOpen, reasonText(result.error)};
    case WriteOutcome::Changed: return {kCannotWrite, changedReason};
    case WriteOutcome::PartlyWritten: return {kCannotWrite, partlyWrittenReason(result)};
    case WriteOutcome::CannotWrite: break;
  }
  return {kCannotWrite, reasonText(result.error)};
}

}  // namespace mhe
