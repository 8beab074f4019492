#include "editor/Messages.h"

namespace mhe {

std::string messageText(const Message& message, const std::string& shownFileName) {
  std::string text = message.text;
  if (message.namesFile) text += " \"" + shownFileName + "\" !";
  return text;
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
    case FileError::Other: break;
  }
  return "The system reported an unexpected error.";
}

std::string errorBoxText(const std::string& message) {
  std::string text = message;
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace mhe
