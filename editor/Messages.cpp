#include "editor/Messages.h"

namespace mhe {

std::string messageText(const Message& message, const std::string& shownFileName) {
  std::string text = message.text;
  if (message.namesFile) text += " \"" + shownFileName + "\" !";
  return text;
}

std::string errorBoxText(const std::string& message) {
  std::string text = message;
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace mhe
