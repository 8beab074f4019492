// The commands and options of morvane-hdr as the manual page and the bash,
// zsh and fish completion scripts made from its table give them: each of the
// table's, for the commands that take it, and nothing else; a list's option
// among them by its list alone. The scripts run in their shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/HelpFiles.h"
#include "tests/cli/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

using Names = std::set<std::string>;

const std::filesystem::path kSources = MHE_SOURCE_DIR;
// The manual page and the completion scripts the build made.
const std::filesystem::path kMade = MHE_HELPFILES_DIR;

// Every name by which an option may be given: "--dry-run", "-n".
Names namesOf(const mhe::OptionSpec& option) {
  Names names{std::string(option.name)};
  if (option.letter != 0) names.insert(std::string{'-', option.letter});
  return names;
}

// The names of every option a command takes; for no command (0), of those
// every command takes, which may also come without one.
Names optionsTaken(mhe::Commands command, std::span<const mhe::OptionSpec> options = mhe::optionSpecs()) {
  Names names;
  for (const mhe::OptionSpec& option : options)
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

// A manual page's lines, with "\-" read as "-".
std::vector<std::string> manualLines(const std::string& text = readBytes(kMade / "morvane-hdr.1").value_or("")) {
  std::istringstream page(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(page, line);) {
    for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) line.erase(at, 1);
    lines.push_back(line);
  }
  return lines;
}

// Each option as the manual describes it under a tag (.TP), by its name and
// letter together, by section; no other tag names an option.
std::map<std::string, std::set<Names>> describedOptions(const std::vector<std::string>& lines) {
  std::map<std::string, std::set<Names>> described;
  std::string section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(".SS ") || lines[i].starts_with(".SH ")) section = lines[i].substr(4);
    if (lines[i] == ".TP" && i + 1 < lines.size())
      if (const Names tagged = optionsIn(lines[i + 1]); !tagged.empty()) described[section].insert(tagged);
  }
  return described;
}

std::map<std::string, std::set<Names>> optionsBySection(std::span<const mhe::OptionSpec> options) {
  std::map<std::string, std::set<Names>> expected;
  for (const mhe::OptionSpec& option : options) expected[mhe::optionsHeading(option.commands)].insert(namesOf(option));
  return expected;
}

// The manual describes each option in the section of the commands that take
// it.
TEST(Options, TheManualDescribesEachOptionWhereItsCommandsAre) {
  EXPECT_EQ(describedOptions(manualLines()), optionsBySection(mhe::optionSpecs()));
}

// The options each command's line of the synopsis shows, and those of the
// line of every command.
std::map<std::string, Names> synopsisOptions(const std::vector<std::string>& lines) {
  std::map<std::string, Names> listed;
  auto line = std::find(lines.begin(), lines.end(), ".SH SYNOPSIS");
  if (line == lines.end()) return listed;
  std::string command;
  for (++line; line != lines.end() && !line->starts_with(".SH"); ++line) {
    if (line->starts_with(".B morvane-hdr")) {
      command = line->size() > 15 ? line->substr(15) : "";
      listed[command];
    } else {
      listed[command].merge(optionsIn(*line));
    }
  }
  return listed;
}

// The synopsis gives each command with the options its synopsis shows, and
// the options of every command on a line of their own.
TEST(Options, TheManualsSynopsisListsEachCommandsOptions) {
  std::map<std::string, Names> expected{{"", optionsTaken(0)}};
  for (const mhe::CommandSpec& command : mhe::kCommands) {
    Names& names = expected[std::string(command.name)];
    for (const mhe::OptionSpec& option : mhe::optionSpecs())
      if ((option.commands & command.bit) != 0 && option.commands != mhe::kEveryCommand &&
          option.synopsis != mhe::InSynopsis::Never)
        names.insert(option.letter != 0 ? std::string{'-', option.letter} : std::string(option.name));
  }
  EXPECT_EQ(synopsisOptions(manualLines()), expected);
}

// What a shell offers to complete "morvane-hdr" and words, the last one
// being completed: "-" for the options, "" for the commands, or a value.
// The scripts come from folder, which is first on PATH.
using mhe::Shell;

Names offered(Shell shell, const std::vector<std::string>& given,
              const std::filesystem::path& folder = kMade / "completions") {
  const std::string scripts = utf8(folder);
  std::vector<std::string> words{"morvane-hdr"};
  words.insert(words.end(), given.begin(), given.end());
  const std::string& word = given.back();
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
  const char* path = std::getenv("PATH");
  const RunResult result = runProgram(arguments, home.path(), "",
                                      {"HOME=" + utf8(home.path()), "PATH=" + scripts + ":" + (path ? path : "")});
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
  EXPECT_EQ(offered(GetParam(), {""}), commandNames());
  EXPECT_EQ(offered(GetParam(), {"-"}), optionsTaken(0));
  for (const mhe::CommandSpec& command : mhe::kCommands)
    EXPECT_EQ(offered(GetParam(), {std::string(command.name), "-"}), optionsTaken(command.bit)) << command.name;
}

std::string shellName(const testing::TestParamInfo<Shell>& row) {
  constexpr std::array<const char*, 3> kNames{"bash", "zsh", "fish"};
  return kNames[static_cast<std::size_t>(row.param)];
}

INSTANTIATE_TEST_SUITE_P(Options, Completion, testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish), shellName);

// A third list, as a row of kListDescriptors would give it, with labels that
// are words.
constexpr std::array<mhe::ListEntry, 3> kSizes{{{"Small", 0}, {"Medium", 1}, {"Large", 2}}};
constexpr mhe::ListDescriptor kSizeList{static_cast<mhe::List>(mhe::kListCount), mhe::Field::ObjectBank, kSizes, 0,
                                        "map size", "code", false, "--map-size",
                                        "pick a map size: Small, Medium or Large", "mapSize", 's', "cbMapSize", "s__"};

// The program's options with the third list's after the other lists', made
// as theirs are.
std::vector<mhe::OptionSpec> withThirdList() {
  std::vector<mhe::OptionSpec> options(mhe::optionSpecs().begin(), mhe::optionSpecs().end());
  const auto last = std::ranges::find_if(options.rbegin(), options.rend(),
                                         [](const mhe::OptionSpec& option) { return option.list != nullptr; });
  mhe::OptionSpec third = *last;
  third.name = kSizeList.option;
  third.help = kSizeList.optionHelp;
  third.list = &kSizeList;
  options.insert(last.base(), third);
  return options;
}

std::string templateOf(const std::string& name) { return readBytes(kSources / "cli" / name).value_or(""); }

// A list's option is in the manual and each completion script by its row
// alone, with no word of their templates changed: the manual gives it in the
// synopsis and describes it by its labels in set's section, and names it
// with the options that pick something and its JSON keys with the others';
// each shell offers it to set, and
// bash and fish offer its labels as "morvane-hdr names" gives them.
TEST(Options, AListsOptionComesFromItsRowAlone) {
  const std::vector<mhe::OptionSpec> options = withThirdList();
  const mhe::MadeFile page = mhe::manualPage(templateOf("morvane-hdr.1.in"), options);
  EXPECT_EQ(page.faults, std::vector<std::string>{});
  const std::vector<std::string> lines = manualLines(page.text);
  EXPECT_EQ(describedOptions(lines), optionsBySection(options));
  EXPECT_TRUE(synopsisOptions(lines)["set"].contains("--map-size"));
  EXPECT_NE(page.text.find(".BI \\-\\-map\\-size \" LABEL\"\nPicks the map size labelled\n.IR LABEL :\n"
                           ".BR Small ,\n.B Medium\nor\n.B Large\n(either case).\n"),
            std::string::npos);
  EXPECT_NE(page.text.find("\\-\\-object\\-bank \", \" \\-\\-map\\-size ,\n"), std::string::npos);
  EXPECT_NE(page.text.find("\\-\\-object\\-bank \" and \" \\-\\-map\\-size\n"), std::string::npos);
  EXPECT_NE(page.text.find(".BR mapTextureWithoutEntry \", \" objectBankWithoutEntry \" and \" mapSizeWithoutEntry\n"),
            std::string::npos);

  const TempFolder scripts;
  const std::array<std::pair<Shell, std::string>, 3> kScripts{
      {{Shell::Bash, "morvane-hdr.bash"}, {Shell::Zsh, "_morvane-hdr"}, {Shell::Fish, "morvane-hdr.fish"}}};
  for (const auto& [shell, name] : kScripts) {
    const mhe::MadeFile script = mhe::completionScript(shell, templateOf("completions/" + name + ".in"), options);
    EXPECT_EQ(script.faults, std::vector<std::string>{});
    writeBytes(scripts / name, script.text);
    EXPECT_EQ(offered(shell, {"set", "-"}, scripts.path()), optionsTaken(mhe::kSet, options)) << name;
  }
  writeBytes(scripts / "morvane-hdr", "#!/bin/sh\necho 'map sizes: Small Medium Large'\n");
  std::filesystem::permissions(scripts / "morvane-hdr", std::filesystem::perms::owner_all);
  const Names sizes{"Large", "Medium", "Small"};
  EXPECT_EQ(offered(Shell::Bash, {"set", "--map-size", ""}, scripts.path()), sizes);
  EXPECT_EQ(offered(Shell::Fish, {"set", "--map-size", ""}, scripts.path()), sizes);
}

// A template that leaves an option undescribed makes no manual: the option
// is named, a list's by its list's marker.
TEST(Options, AnUndescribedOptionIsAFaultOfTheTemplate) {
  const std::string page = templateOf("morvane-hdr.1.in");
  for (const std::string marker : {".\\\" @option --from\n", ".\\\" @list-options\n"}) {
    std::string withoutOne = page;
    withoutOne.erase(withoutOne.find(marker), marker.size());
    const mhe::MadeFile made = mhe::manualPage(withoutOne, mhe::optionSpecs());
    EXPECT_FALSE(made.faults.empty()) << marker;
    for (const std::string& fault : made.faults)
      EXPECT_TRUE(fault.find("--from") != std::string::npos || fault.find("@list-options") != std::string::npos)
          << fault;
  }
}

}  // namespace
