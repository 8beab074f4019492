#include "cli/CommandLine.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "cli/FileNames.h"
#include "cli/Names.h"

namespace mhe {

const char* const kUsage =
    R"(Usage: morvane-hdr show [--json] [-r] FILE|FOLDER...
       morvane-hdr set [--on NAME]... [--off NAME]... [--map-texture LABEL]
                       [--object-bank LABEL] [--from FILE] [--only-named]
                       [--backup[=SUFFIX]] [--dry-run] [--any-size] [--quiet]
                       [-r] FILE|FOLDER...
       morvane-hdr apply [--only-named] [--backup[=SUFFIX]] [--dry-run]
                         [--any-size] [--quiet] DOCUMENT.json
       morvane-hdr names [--json]
       morvane-hdr -h | --help | -V | --version

Reads and changes Morvane level header files (.hdr) by the rules of the
Morvane HDR Editor window. A FOLDER stands for the .hdr files in it.

show                   print what the window shows of each file, and what
                       saving it in the window would change
  --json               one JSON object per file, in one array
set                    change each file as opening it in the window, making
                       the same ticks and picks, and saving it would
  --on NAME            tick a spell, building or switch, named by its caption
                       ignoring case, spaces and punctuation ("Fire Storm",
                       firestorm) or by its control name (chkFireStorm)
  --off NAME           untick one
  --map-texture LABEL  pick a map texture: 0 to 9 or A to Z
  --object-bank LABEL  pick an object bank: 1 to 5
  --from FILE          give each file every tick and pick of FILE; the
                       options above change them further
apply                  give each file named in DOCUMENT.json (as show --json
                       writes it; - reads standard input) the settings its
                       object gives, where they differ from the file's
names                  list the names of the ticks and the labels of the lists
  --json               as one JSON object

Options of set and apply:
  --only-named         change only the named ticks' and picks' own bits and
                       keep every other bit, instead of saving as the window
  --backup[=SUFFIX]    before changing a file, copy it to its name followed
                       by SUFFIX (~ when none is given)
  --dry-run            show the changes and write nothing
  --any-size           also change files whose size is not 616 bytes
  --quiet              print nothing but failures
Options of show and set:
  -r, --recursive      also the .hdr files in the folders of each FOLDER

Exit status: 0 when every file was read (and written), 1 when any was not,
2 for a wrong command line or JSON document.
)";

namespace {

CommandLine usageError(std::string text) { return {.command = std::nullopt, .usageError = std::move(text)}; }

// Whether an option is followed by a value: never, always ("--on NAME" or
// "--on=NAME"), or only when joined to it ("--backup=.orig").
enum class Value { None, Required, Joined };

// An option of a command, and how it goes into the command: the returned
// text is a usage error, none when the option was taken. An option whose
// value may be left out gets valueWhenAbsent then.
template <typename Command>
struct OptionRule {
  std::string_view name;
  Value value;
  std::string (*take)(Command& command, const std::string& value);
  const char* valueWhenAbsent = "";
};

std::string setFlag(bool& flag) {
  flag = true;
  return {};
}

// Sets slot to value unless it already holds another value.
template <typename T>
bool setOnce(std::optional<T>& slot, T value) {
  if (slot && *slot != value) return false;
  slot = value;
  return true;
}

std::string listOfTicks(const std::vector<std::size_t>& ticks) {
  std::string text;
  for (const std::size_t tick : ticks) text += "\n  " + tickNames(tick);
  return text;
}

std::string takeTick(Edits& edits, const std::string& name, bool on) {
  const std::vector<std::size_t> ticks = ticksNamed(name);
  const std::string shown = shownName(name);
  if (ticks.empty()) {
    std::vector<std::size_t> all(kTickCount);
    for (std::size_t i = 0; i < kTickCount; ++i) all[i] = i;
    return "no spell, building or switch is named '" + shown + "'; the names are:" + listOfTicks(all);
  }
  if (ticks.size() > 1) return "'" + shown + "' could name any of:" + listOfTicks(ticks);
  if (!setOnce(edits.ticks[ticks[0]], on))
    return std::string(kTicks[ticks[0]].caption) + " is named by both --on and --off";
  return {};
}

std::string takeListEntry(std::optional<int>& slot, const char* list, const std::string& label,
                          std::optional<int> entry, const std::string& labels) {
  const std::string shown = shownName(label);
  if (!entry) return "'" + shown + "' is no " + list + "; the " + list + "s are: " + labels;
  if (!setOnce(slot, *entry)) return std::string("two different ") + list + "s are asked for";
  return {};
}

// The suffix is put after the file's name, so it may hold no separator; an
// empty one would name the file itself.
std::string takeBackupSuffix(SaveOptions& save, const std::string& suffix) {
  if (suffix.empty()) return "the backup suffix is empty";
  if (suffix.find_first_of("/\\") != std::string::npos) return "the backup suffix holds a / or \\";
  save.backupSuffix = suffix;
  return {};
}

template <typename Command>
std::vector<OptionRule<Command>> saveOptionRules() {
  return {
      {"--only-named", Value::None, [](Command& c, const std::string&) { return setFlag(c.save.onlyNamed); }},
      {"--backup", Value::Joined, [](Command& c, const std::string& s) { return takeBackupSuffix(c.save, s); }, "~"},
      {"--dry-run", Value::None, [](Command& c, const std::string&) { return setFlag(c.save.dryRun); }},
      {"--any-size", Value::None, [](Command& c, const std::string&) { return setFlag(c.save.anySize); }},
      {"--quiet", Value::None, [](Command& c, const std::string&) { return setFlag(c.save.quiet); }},
  };
}

template <typename Command>
std::vector<OptionRule<Command>> recursionRules() {
  return {
      {"-r", Value::None, [](Command& c, const std::string&) { return setFlag(c.recursive); }},
      {"--recursive", Value::None, [](Command& c, const std::string&) { return setFlag(c.recursive); }},
  };
}

template <typename Rule>
std::vector<Rule> joined(std::vector<Rule> rules, const std::vector<Rule>& more) {
  rules.insert(rules.end(), more.begin(), more.end());
  return rules;
}

std::vector<OptionRule<ShowCommand>> showRules() {
  return joined<OptionRule<ShowCommand>>(
      {{"--json", Value::None, [](ShowCommand& show, const std::string&) { return setFlag(show.json); }}},
      recursionRules<ShowCommand>());
}

std::vector<OptionRule<SetCommand>> setRules() {
  const std::vector<OptionRule<SetCommand>> edits{
      {"--on", Value::Required,
       [](SetCommand& set, const std::string& name) { return takeTick(set.edits, name, true); }},
      {"--off", Value::Required,
       [](SetCommand& set, const std::string& name) { return takeTick(set.edits, name, false); }},
      {"--map-texture", Value::Required,
       [](SetCommand& set, const std::string& label) {
         return takeListEntry(set.edits.mapTexture, "map texture", label, mapTextureEntryLabelled(label),
                              mapTextureLabels());
       }},
      {"--object-bank", Value::Required,
       [](SetCommand& set, const std::string& label) {
         return takeListEntry(set.edits.objectBank, "object bank", label, objectBankEntryLabelled(label),
                              objectBankLabels());
       }},
      {"--from", Value::Required,
       [](SetCommand& set, const std::string& file) -> std::string {
         if (set.from && *set.from != file) return "two different --from files are given";
         set.from = file;
         return {};
       }},
  };
  return joined(joined(edits, saveOptionRules<SetCommand>()), recursionRules<SetCommand>());
}

std::vector<OptionRule<NamesCommand>> namesRules() {
  return {{"--json", Value::None, [](NamesCommand& names, const std::string&) { return setFlag(names.json); }}};
}

// What is wrong with the file arguments of a command, if anything.
std::string atLeastOneFile(const std::vector<std::string>& files) { return files.empty() ? "no file given" : ""; }

std::string oneDocument(const std::vector<std::string>& files) {
  if (files.empty()) return "no JSON document given";
  return files.size() > 1 ? "apply takes one JSON document" : "";
}

std::string noArgument(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  const std::string shown = shownName(files[0]);
  return "names takes no argument ('" + shown + "')";
}

// Options, written "--name value" or "--name=value", and file names. A lone
// "-" is a file name.
template <typename Command>
CommandLine readCommand(std::span<const std::string> arguments, const std::vector<OptionRule<Command>>& rules,
                        std::string (*checkFiles)(const std::vector<std::string>&)) {
  Command command;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      command.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const bool joined = equals != std::string::npos;
    const std::string name = argument.substr(0, equals);
    const auto rule = std::ranges::find(rules, name, &OptionRule<Command>::name);
    if (rule == rules.end()) {
      const std::string shown = shownName(name);
      return usageError("unknown option '" + shown + "'");
    }
    if (rule->value == Value::None && joined) return usageError(name + " takes no value");
    if (rule->value == Value::Required && !joined && i + 1 == arguments.size())
      return usageError(name + " needs a value");
    const std::string value = joined                           ? argument.substr(equals + 1)
                              : rule->value == Value::Required ? arguments[++i]
                                                               : rule->valueWhenAbsent;
    if (std::string error = rule->take(command, value); !error.empty()) return usageError(std::move(error));
  }
  if (std::string error = checkFiles(command.files); !error.empty()) return usageError(std::move(error));
  return {.command = std::move(command), .usageError = {}};
}

bool givenBeforeFiles(const std::vector<std::string>& arguments, std::string_view option) {
  const auto optionsEnd = std::ranges::find(arguments, "--");
  return std::find(arguments.begin(), optionsEnd, option) != optionsEnd;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  if (givenBeforeFiles(arguments, "--help") || givenBeforeFiles(arguments, "-h"))
    return {.command = HelpCommand{}, .usageError = {}};
  if (givenBeforeFiles(arguments, "--version") || givenBeforeFiles(arguments, "-V"))
    return {.command = VersionCommand{}, .usageError = {}};
  if (arguments.empty()) return usageError("no command given");
  const std::span<const std::string> rest = std::span(arguments).subspan(1);
  if (arguments[0] == "show") return readCommand<ShowCommand>(rest, showRules(), atLeastOneFile);
  if (arguments[0] == "set") return readCommand<SetCommand>(rest, setRules(), atLeastOneFile);
  if (arguments[0] == "apply") return readCommand<ApplyCommand>(rest, saveOptionRules<ApplyCommand>(), oneDocument);
  if (arguments[0] == "names") return readCommand<NamesCommand>(rest, namesRules(), noArgument);
  const std::string shown = shownName(arguments[0]);
  return usageError("unknown command '" + shown + "'");
}

}  // namespace mhe
