#include "cli/CommandLine.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "cli/Names.h"

namespace mhe {

const char* const kUsage =
    R"(Usage: morvane-hdr show [--json] FILE...
       morvane-hdr set [--on NAME]... [--off NAME]... [--map-texture LABEL]
                       [--object-bank LABEL] [--dry-run] [--any-size] FILE...
       morvane-hdr --help | --version

Reads and changes Morvane level header files (.hdr) by the rules of the
Morvane HDR Editor window.

show                   print what the window shows of each FILE, and what
                       saving it in the window would change
  --json               one JSON object per file, in one array
set                    change each FILE as opening it in the window, the same
                       ticks and picks, and saving it would
  --on NAME            tick a spell, building or switch, named by its caption
                       ignoring case, spaces and punctuation ("Fire Storm",
                       firestorm) or by its control name (chkFireStorm)
  --off NAME           untick one
  --map-texture LABEL  pick a map texture: 0 to 9 or A to Z
  --object-bank LABEL  pick an object bank: 1 to 5
  --dry-run            show the changes and write nothing
  --any-size           also change files whose size is not 616 bytes

Exit status: 0 when every file was read (and written), 1 when any was not,
2 for a wrong command line.
)";

namespace {

CommandLine usageError(std::string text) { return {.command = std::nullopt, .usageError = std::move(text)}; }

// An option of a command, and how it goes into the command: the returned
// text is a usage error, none when the option was taken.
template <typename Command>
struct OptionRule {
  std::string_view name;
  bool takesValue;
  std::string (*take)(Command& command, const std::string& value);
};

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
  if (ticks.empty()) {
    std::vector<std::size_t> all(kTickCount);
    for (std::size_t i = 0; i < kTickCount; ++i) all[i] = i;
    return "no spell, building or switch is named '" + name + "'; the names are:" + listOfTicks(all);
  }
  if (ticks.size() > 1) return "'" + name + "' could name any of:" + listOfTicks(ticks);
  if (!setOnce(edits.ticks[ticks[0]], on))
    return std::string(kTicks[ticks[0]].caption) + " is named by both --on and --off";
  return {};
}

std::string takeListEntry(std::optional<int>& slot, const char* list, const std::string& label,
                          std::optional<int> entry, const std::string& labels) {
  if (!entry) return "'" + label + "' is no " + list + "; the " + list + "s are: " + labels;
  if (!setOnce(slot, *entry)) return std::string("two different ") + list + "s are asked for";
  return {};
}

const OptionRule<ShowCommand> kShowOptions[] = {
    {"--json", false,
     [](ShowCommand& show, const std::string&) -> std::string {
       show.json = true;
       return {};
     }},
};

const OptionRule<SetCommand> kSetOptions[] = {
    {"--on", true, [](SetCommand& set, const std::string& name) { return takeTick(set.edits, name, true); }},
    {"--off", true, [](SetCommand& set, const std::string& name) { return takeTick(set.edits, name, false); }},
    {"--map-texture", true,
     [](SetCommand& set, const std::string& label) {
       return takeListEntry(set.edits.mapTexture, "map texture", label, mapTextureEntryLabelled(label),
                            mapTextureLabels());
     }},
    {"--object-bank", true,
     [](SetCommand& set, const std::string& label) {
       return takeListEntry(set.edits.objectBank, "object bank", label, objectBankEntryLabelled(label),
                            objectBankLabels());
     }},
    {"--dry-run", false,
     [](SetCommand& set, const std::string&) -> std::string {
       set.dryRun = true;
       return {};
     }},
    {"--any-size", false,
     [](SetCommand& set, const std::string&) -> std::string {
       set.anySize = true;
       return {};
     }},
};

// Options, written "--name value" or "--name=value", and file names. A lone
// "-" is a file name.
template <typename Command>
CommandLine readCommand(std::span<const std::string> arguments, std::span<const OptionRule<Command>> rules) {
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
    const std::string name = argument.substr(0, equals);
    const auto rule = std::ranges::find(rules, name, &OptionRule<Command>::name);
    if (rule == rules.end()) return usageError("unknown option '" + name + "'");
    if (!rule->takesValue && equals != std::string::npos) return usageError(name + " takes no value");
    if (rule->takesValue && equals == std::string::npos && i + 1 == arguments.size())
      return usageError(name + " needs a value");
    const std::string value = !rule->takesValue             ? std::string()
                              : equals != std::string::npos ? argument.substr(equals + 1)
                                                            : arguments[++i];
    if (std::string error = rule->take(command, value); !error.empty()) return usageError(std::move(error));
  }
  if (command.files.empty()) return usageError("no file given");
  return {.command = std::move(command), .usageError = {}};
}

bool givenBeforeFiles(const std::vector<std::string>& arguments, std::string_view option) {
  const auto optionsEnd = std::ranges::find(arguments, "--");
  return std::find(arguments.begin(), optionsEnd, option) != optionsEnd;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  if (givenBeforeFiles(arguments, "--help")) return {.command = HelpCommand{}, .usageError = {}};
  if (givenBeforeFiles(arguments, "--version")) return {.command = VersionCommand{}, .usageError = {}};
  if (arguments.empty()) return usageError("no command given");
  const std::span<const std::string> rest = std::span(arguments).subspan(1);
  if (arguments[0] == "show") return readCommand<ShowCommand>(rest, kShowOptions);
  if (arguments[0] == "set") return readCommand<SetCommand>(rest, kSetOptions);
  return usageError("unknown command '" + arguments[0] + "'");
}

}  // namespace mhe
