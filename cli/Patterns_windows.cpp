#include "cli/Patterns.h"

#include <windows.h>

#include <climits>
#include <string_view>

#include "platform/WideText.h"

namespace mhe {
namespace {

// Text in upper case by the system's own table, which is how Windows
// compares names ignoring case ("é" matches "É", "ε" matches "Ε").
std::wstring upperCase(const std::wstring& text) {
  if (text.empty() || text.size() > INT_MAX) return text;
  std::wstring upper(text.size(), L'\0');
  const int length = static_cast<int>(text.size());
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), length, upper.data(), length, nullptr,
                    nullptr, 0) != length)
    return text;
  return upper;
}

// * matches any run of characters, ? any one. After the last * that
// matched, a mismatch moves it on by one character and tries again.
bool matches(std::wstring_view name, std::wstring_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starAt = std::wstring_view::npos;
  std::size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::wstring_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

std::optional<PatternMatches> expandPattern(const std::string& argument) {
  const std::size_t lastSeparator = argument.find_last_of("\\/:");
  const std::size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  if (argument.find_first_of("*?", nameStart) == std::string::npos) return std::nullopt;

  PatternMatches found{.folder = argument.substr(0, nameStart), .entries = {}, .error = FileError::None};
  const std::optional<std::vector<FolderEntry>> entries =
      listFolder(found.folder.empty() ? "." : found.folder, found.error);
  if (!entries) return found;
  const std::wstring pattern = upperCase(toWide(std::string_view(argument).substr(nameStart)));
  for (const FolderEntry& entry : *entries)
    if (matches(upperCase(toWide(entry.name)), pattern)) found.entries.push_back(entry);
  return found;
}

}  // namespace mhe
