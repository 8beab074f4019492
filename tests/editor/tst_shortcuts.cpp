// The keyboard shortcuts as the manual page and both READMEs list them: each
// of the table's, with its command's name, and no other.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "editor/Shortcuts.h"

namespace {

std::string readText(const std::string& path) {
  std::ifstream file(MHE_SOURCE_DIR "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The manual page's text as a reader sees it: request lines without their
// requests, one line after the other.
std::string manualText(const std::string& page) {
  std::istringstream lines(page);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".B ")) line.erase(0, 3);
    if (line.starts_with(".")) continue;
    text += line + ' ';
  }
  return text;
}

// Each "Ctrl+letter" with the first word after it, across table bars and
// quotes.
std::set<std::pair<char, std::string>> listedShortcuts(const std::string& text) {
  static const std::regex listed(R"(Ctrl\+([A-Z])[\s|`*]+(\w+))");
  std::set<std::pair<char, std::string>> found;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), listed); match != std::sregex_iterator(); ++match)
    found.insert({(*match)[1].str()[0], (*match)[2].str()});
  return found;
}

TEST(Shortcuts, TheManualAndTheReadmesListTheTable) {
  std::set<std::pair<char, std::string>> table;
  for (const mhe::Shortcut& shortcut : mhe::kShortcuts) table.insert({shortcut.letter, shortcut.name});
  EXPECT_EQ(listedShortcuts(manualText(readText("doc/MorvaneHdrEdt.1"))), table);
  EXPECT_EQ(listedShortcuts(readText("README.md")), table);
  EXPECT_EQ(listedShortcuts(readText("packaging/windows/README.txt")), table);
}

}  // namespace
