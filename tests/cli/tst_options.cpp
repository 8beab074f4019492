// The commands and options of morvane-hdr as its manual page and the bash,
// zsh and fish completion scripts give them: each of the table's, for the
// commands that take it, and nothing else. The scripts run in their shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "tests/cli/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

using Names = std::set<std::string>;

const std::filesystem::path kSources = MHE_SOURCE_DIR;

// Every name by which an option may be given: "--dry-run", "-n".
Names namesOf(const mhe::OptionSpec& option) {
  Names names{std::string(option.name)};
  if (option.letter != 0) names.insert(std::string{'-', option.letter});
  return names;
}

// The names of every option a command takes; for no command (0), of those
// every command takes, which may also come without one.
Names optionsTaken(mhe::Commands command) {
  Names names;
  for (const mhe::OptionSpec& option : mhe::optionSpecs())
    if (command == 0 ? option.commands == mhe::kEveryCommand : (option.commands & command) != 0)
      names.merge(namesOf(option));
  return names;
}

Names commandNames() {
  Names names;
  for (const mhe::CommandSpec& command : mhe::kCommands) names.emplace(command.name);
  return names;
}

// The options a piece of text names: "--json", "-r", not "morvane-hdr".
Names optionsIn(const std::string& text) {
  static const std::regex option(R"((^|[^\w-])(--?[A-Za-z][\w-]*))");
  Names names;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match)
    names.insert((*match)[2].str());
  return names;
}

// The manual page's lines, with "\-" read as "-".
std::vector<std::string> manualLines() {
  std::istringstream page(readBytes(kSources / "cli/morvane-hdr.1").value_or(""));
  std::vector<std::string> lines;
  for (std::string line; std::getline(page, line);) {
    for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) line.erase(at, 1);
    lines.push_back(line);
  }
  return lines;
}

// The manual describes each option under a tag (.TP) in the section of the
// commands that take it, by its name and letter together; no other tag
// names an option.
TEST(Options, TheManualDescribesEachOptionWhereItsCommandsAre) {
  std::map<std::string, std::set<Names>> expected;  // by section
  for (const mhe::OptionSpec& option : mhe::optionSpecs())
    expected[mhe::optionsHeading(option.commands)].insert(namesOf(option));

  std::map<std::string, std::set<Names>> described;
  const std::vector<std::string> lines = manualLines();
  std::string section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(".SS ") || lines[i].starts_with(".SH ")) section = lines[i].substr(4);
    if (lines[i] == ".TP" && i + 1 < lines.size())
      if (const Names tagged = optionsIn(lines[i + 1]); !tagged.empty()) described[section].insert(tagged);
  }
  EXPECT_EQ(described, expected);
}

// The synopsis gives each command with the options its synopsis shows, and
// the options of every command on a line of their own.
TEST(Options, TheManualsSynopsisListsEachCommandsOptions) {
  std::map<std::string, Names> expected{{"", {}}};
  for (const mhe::CommandSpec& command : mhe::kCommands) {
    Names& names = expected[std::string(command.name)];
    for (const mhe::OptionSpec& option : mhe::optionSpecs())
      if ((option.commands & command.bit) != 0 && option.commands != mhe::kEveryCommand &&
          option.synopsis != mhe::InSynopsis::Never)
        names.insert(option.letter != 0 ? std::string{'-', option.letter} : std::string(option.name));
  }
  expected[""] = optionsTaken(0);

  std::map<std::string, Names> listed;
  const std::vector<std::string> lines = manualLines();
  auto line = std::find(lines.begin(), lines.end(), ".SH SYNOPSIS");
  ASSERT_NE(line, lines.end());
  std::string command;
  for (++line; line != lines.end() && !line->starts_with(".SH"); ++line) {
    if (line->starts_with(".B morvane-hdr")) {
      command = line->size() > 15 ? line->substr(15) : "";
      listed[command];
    } else {
      listed[command].merge(optionsIn(*line));
    }
  }
  EXPECT_EQ(listed, expected);
}

// What a shell offers to complete "morvane-hdr", then the command when one
// is given, then word: "-" for the options, "" for the commands.
enum class Shell { Bash, Zsh, Fish };

Names offered(Shell shell, const std::string& command, const std::string& word) {
  const std::string scripts = utf8(kSources / "cli/completions");
  std::vector<std::string> words{"morvane-hdr"};
  if (!command.empty()) words.push_back(command);
  words.push_back(word);
  const TempFolder home;  // fish keeps its variables and history there
  std::vector<std::string> arguments;
  switch (shell) {
    case Shell::Bash:
      arguments = {"bash", "-c",
                   R"(source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _morvane_hdr
                      printf "%s\n" "${COMPREPLY[@]}")",
                   "bash", scripts + "/morvane-hdr.bash"};
      arguments.insert(arguments.end(), words.begin(), words.end());
      break;
    case Shell::Zsh:
      // zsh's completion functions are stood in for: each prints what it
      // would offer, _arguments its specifications.
      arguments = {"zsh", "-fc",
                   R"(_arguments() { print -rl -- "${@:#-S}" }; _describe() { print -rl -- "${(@P)${@[-1]}}" }
                      compadd() { print -rl -- "${@[${@[(i)--]}+1,-1]}" }; _files() {}
                      source "$1"; shift; words=("$@"); CURRENT=$#; _morvane-hdr)",
                   "zsh", scripts + "/_morvane-hdr"};
      arguments.insert(arguments.end(), words.begin(), words.end());
      break;
    case Shell::Fish: {
      std::string line;
      for (const std::string& each : words) line += (line.empty() ? "" : " ") + each;
      arguments = {"fish", "--no-config", "-c",
                   "source '" + scripts + "/morvane-hdr.fish'; complete --do-complete '" + line + "'"};
      break;
    }
  }
  const RunResult result = runProgram(arguments, home.path(), "", {"HOME=" + utf8(home.path())});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // zsh: "(-n --dry-run)-n[...]" is -n, "show:print ..." is show.
  static const std::regex zshSpecification(
      R"(^(?:\([^)]*\))?\*?(--?[A-Za-z][-A-Za-z]*?)(?:=-?|\+|-)?\[.*|^([a-z]+):.*)");
  Names names;
  std::istringstream lines(result.out);
  for (std::string candidate; std::getline(lines, candidate);) {
    candidate = candidate.substr(0, candidate.find('\t'));  // fish: without its description
    std::smatch match;
    if (shell == Shell::Zsh && std::regex_match(candidate, match, zshSpecification))
      candidate = match[match[1].matched ? 1 : 2];
    if (word.empty() ? !candidate.starts_with('-') : candidate.starts_with(word)) names.insert(candidate);
  }
  return names;
}

class Completion : public testing::TestWithParam<Shell> {};

// Each command offers the options it takes, and no other; without a
// command, the commands and the options of every command.
TEST_P(Completion, OffersEachCommandsOptions) {
  EXPECT_EQ(offered(GetParam(), "", ""), commandNames());
  EXPECT_EQ(offered(GetParam(), "", "-"), optionsTaken(0));
  for (const mhe::CommandSpec& command : mhe::kCommands)
    EXPECT_EQ(offered(GetParam(), std::string(command.name), "-"), optionsTaken(command.bit)) << command.name;
}

std::string shellName(const testing::TestParamInfo<Shell>& row) {
  constexpr std::array<const char*, 3> kNames{"bash", "zsh", "fish"};
  return kNames[static_cast<std::size_t>(row.param)];
}

INSTANTIATE_TEST_SUITE_P(Options, Completion, testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish), shellName);

}  // namespace
