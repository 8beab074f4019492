#include "editor/Messages.h"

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

std::string reasonText(FileError error) {
  switch (error) {
    case FileError::None: return {};
    case FileError::NotFound: return "No such file.";
    case FileError::AccessDenied: return "Permission denied.";
    case FileError::Locked: return "The file is locked by another program.";
    case FileError::IsFolder: return "It is a folder, not a file.";
    case FileError::NotRegularFile: return "It is not a regular file.";
    case FileError::LinkLoop: return "Too many levels of symbolic links.";
    case FileError::NameTooLong: return "The name is too long.";
    case FileError::ReadOnlyFileSystem: return "The file system is read-only.";
    case FileError::NoSpace: return "No space left on the disk.";
    case FileError::InputOutput: return "Input/output error.";
    case FileError::ChangedDuringSave: return kChangedReason;
    case FileError::ChangedSincePicked: return "The file was changed since it was picked; open it again.";
    case FileError::Other: break;
  }
  return "The system reported an unexpected error.";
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

OutcomeMessage outcomeMessage(const WriteResult& result, const char* changedReason) {
  switch (result.outcome) {
    case WriteOutcome::Written: return {kSaved, {}};
    case WriteOutcome::CannotOpen: return {kCannotOpen, reasonText(result.error)};
    case WriteOutcome::Changed: return {kCannotWrite, changedReason};
    case WriteOutcome::CannotWrite: break;
  }
  return {kCannotWrite, reasonText(result.error)};
}

}  // namespace mhe
