// morvane-hdr-helpfiles: makes a help file of morvane-hdr from its template
// and the program's tables of commands and options, while building.
//   morvane-hdr-helpfiles manual|bash|zsh|fish <template> <file to write>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/HelpFiles.h"

int main(int argc, char** argv) {
  using namespace mhe;
  const std::string_view kind = argc == 4 ? argv[1] : "";
  if (kind != "manual" && kind != "bash" && kind != "zsh" && kind != "fish") {
    std::cerr << "usage: morvane-hdr-helpfiles manual|bash|zsh|fish <template> <file to write>\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string pageTemplate{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in) {
    std::cerr << "morvane-hdr-helpfiles: cannot read " << argv[2] << "\n";
    return 1;
  }
  const MadeFile made = kind == "manual" ? manualPage(pageTemplate, optionSpecs())
                        : kind == "bash" ? completionScript(Shell::Bash, pageTemplate, optionSpecs())
                        : kind == "zsh"  ? completionScript(Shell::Zsh, pageTemplate, optionSpecs())
                                         : completionScript(Shell::Fish, pageTemplate, optionSpecs());
  for (const std::string& fault : made.faults) std::cerr << argv[2] << ": " << fault << "\n";
  if (!made.faults.empty()) return 1;
  std::ofstream out(argv[3], std::ios::binary);
  out << made.text;
  out.close();
  if (!out) {
    std::cerr << "morvane-hdr-helpfiles: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
