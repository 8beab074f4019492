#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string_view>

#include "cli/FileNames.h"
#include "cli/Names.h"

namespace mhe {

const char* const kUsage =
    R"(Usage: morvane-hdr show [--json | --table | --csv] [-r] FILE|FOLDER...
       morvane-hdr set [--on NAME]... [--off NAME]... [--map-texture LABEL]
                       [--object-bank LABEL] [--from FILE] [--normalise]
                       [--backup[=CONTROL]] [--suffix=SUFFIX] [-n] [--any-size]
                       [-q] [--json] [-r] FILE|FOLDER...
       morvane-hdr apply [--normalise] [--backup[=CONTROL]] [--suffix=SUFFIX]
                         [-n] [--any-size] [-q] [--json] DOCUMENT.json
       morvane-hdr names [--json]
       morvane-hdr -h | --help | -V | --version

Reads and changes Morvane level header files (.hdr) by the rules of the
Morvane HDR Editor window. A FOLDER stands for the .hdr files in it.

show                   print what the window shows of each file, and what
                       saving it in the window would change
  --json               one JSON object per file, in one array
  --table              one line per file in aligned columns, under a header
  --csv                one row per file, under a header row (RFC 4180)
set                    change the named settings of each file and nothing
                       else
  --on NAME            tick a spell, building or switch, named by its caption
                       ignoring case, spaces and punctuation ("Fire Storm",
                       firestorm) or by its control name (chkFireStorm)
  --off NAME           untick one
  --map-texture LABEL  pick a map texture: 0 to 9 or A to Z
  --object-bank LABEL  pick an object bank: 1 to 5
  --from FILE          give each file every tick and pick of FILE (a 616-byte
                       header); the options above change them further
apply                  give each file named in DOCUMENT.json (as show --json
                       writes it; - reads standard input) the settings its
                       object gives, where they differ from the file's
names                  list the names of the ticks and the labels of the lists
  --json               as one JSON object

Options of set and apply:
      --normalise      also save by the window's rules: clear the bits no
                       check box owns, move a building read from its second
                       bit to its first, give a list value without an entry
                       the entry's
      --only-named     change only the named settings (the default)
      --backup[=CONTROL]
                       before changing a file, copy it aside: numbered (the
                       default: FILE.~1~, FILE.~2~, never replacing an
                       earlier backup), existing, simple (FILE~, replaced by
                       later runs) or none
      --suffix=SUFFIX  the suffix of a simple backup instead of ~
  -n, --dry-run        show the changes and write nothing
      --any-size       also change files whose size is not 616 bytes
  -q, --quiet          print nothing but failures and skipped files
      --json           one JSON object a line for each file instead of text
Options of show and set:
  -r, --recursive      also the .hdr files in the folders of each FOLDER
A long option may be shortened to any beginning that no other has (--dry).

Examples:
  morvane-hdr show Levels
  morvane-hdr set --on "Fog of War" --object-bank 3 --backup Levels
  morvane-hdr show --json Levels > levels.json; morvane-hdr apply levels.json

Exit status: 0 when every file was read (and written), 1 when any was not,
2 for a wrong command line or JSON document.

Full documentation: man morvane-hdr
)";

namespace {

CommandLine usageError(std::string text) { return {.command = std::nullopt, .usageError = std::move(text)}; }

// Whether an option is followed by a value: never, always ("--on NAME" or
// "--on=NAME"), or only when joined to it ("--backup=simple").
enum class Value { None, Required, Joined };

// What reading a command line has learnt beyond the command itself.
struct Reading {
  const Environment& environment;
  bool backupGiven = false;  // --backup, in any form
  bool suffixGiven = false;  // --suffix
  bool onlyNamedGiven = false;
};

// An option of a command, and how it goes into the command: the returned
// text is a usage error, none when the option was taken. An option whose
// value may be left out gets valueWhenAbsent then.
template <typename Command>
struct OptionRule {
  std::string_view name;  // "--dry-run"
  char letter;            // 'n' for "-n", or 0
  Value value;
  std::string (*take)(Command& command, const std::string& value, Reading& reading);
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
    if (const std::optional<std::size_t> close = tickCloseTo(name))
      return "no spell, building or switch is named '" + shown + "'; did you mean '" + kTicks[*close].caption + "'?";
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

// Of names, the one written, or the only one that begins with it; else
// every one that begins with it (none, or more than one). The views are
// into names.
std::vector<std::string_view> namesFor(std::string_view written, const std::vector<std::string_view>& names) {
  if (const auto exact = std::ranges::find(names, written); exact != names.end()) return {*exact};
  std::vector<std::string_view> beginning;
  std::ranges::copy_if(names, std::back_inserter(beginning),
                       [&](std::string_view name) { return name.starts_with(written); });
  return beginning;
}

// "'--dry-run', '--debug'".
std::string quotedList(const std::vector<std::string_view>& names) {
  std::string text;
  for (const std::string_view name : names) (text += text.empty() ? "'" : ", '") += std::string(name) + "'";
  return text;
}

// The controls of backups, spelled as GNU cp spells them; none: no backup.
struct BackupControl {
  std::string_view word;
  std::optional<BackupNaming> naming;
};
constexpr std::array<BackupControl, 8> kBackupControls{{
    {"none", std::nullopt},
    {"off", std::nullopt},
    {"simple", BackupNaming::Simple},
    {"never", BackupNaming::Simple},
    {"existing", BackupNaming::Existing},
    {"nil", BackupNaming::Existing},
    {"numbered", BackupNaming::Numbered},
    {"t", BackupNaming::Numbered},
}};

// The backup a control word (or its beginning) asks for; what is wrong with
// it, naming where it came from, when it is no control.
std::string takeBackupControl(SaveOptions& save, const std::string& word, std::string_view from) {
  std::vector<std::string_view> words;
  for (const BackupControl& control : kBackupControls) words.push_back(control.word);
  const std::vector<std::string_view> found = namesFor(word, words);
  if (found.size() == 1) {
    save.backup = std::ranges::find(kBackupControls, found[0], &BackupControl::word)->naming;
    return {};
  }
  const std::string shown = shownName(word);
  return "'" + shown + "' is no backup control for " + std::string(from) + "; the controls are " + quotedList(words) +
         " (a suffix is given with --suffix=SUFFIX)";
}

// A bare --backup: the control VERSION_CONTROL names, else numbered, so that
// no run replaces an earlier run's backup.
std::string takeBackup(SaveOptions& save, const std::string& control, Reading& reading) {
  reading.backupGiven = true;
  if (!control.empty()) return takeBackupControl(save, control, "--backup");
  const std::optional<std::string>& fromEnvironment = reading.environment.versionControl;
  if (fromEnvironment && !fromEnvironment->empty()) return takeBackupControl(save, *fromEnvironment, "VERSION_CONTROL");
  save.backup = BackupNaming::Numbered;
  return {};
}

// The suffix is put after the file's name, so it may hold no separator; an
// empty one would name the file itself.
std::string takeBackupSuffix(SaveOptions& save, const std::string& suffix, std::string_view from) {
  if (suffix.empty()) return "the backup suffix of " + std::string(from) + " is empty";
  if (suffix.find_first_of("/\\") != std::string::npos)
    return "the backup suffix of " + std::string(from) + " holds a / or \\";
  save.backupSuffix = suffix;
  return {};
}

// After every option: --only-named and --normalise ask for opposites; a
// suffix from the environment unless one was given, and a --suffix alone
// asks for backups as GNU cp's does (the control VERSION_CONTROL names, else
// existing).
std::string finishSaveOptions(SaveOptions& save, Reading& reading) {
  if (reading.onlyNamedGiven && save.normalise) return "--only-named and --normalise ask for opposites: give one";
  const std::optional<std::string>& suffix = reading.environment.simpleBackupSuffix;
  if (!reading.suffixGiven && suffix && !suffix->empty())
    if (std::string error = takeBackupSuffix(save, *suffix, "SIMPLE_BACKUP_SUFFIX"); !error.empty()) return error;
  if (!reading.suffixGiven || reading.backupGiven) return {};
  const std::optional<std::string>& control = reading.environment.versionControl;
  if (control && !control->empty()) return takeBackupControl(save, *control, "VERSION_CONTROL");
  save.backup = BackupNaming::Existing;
  return {};
}

template <typename Command>
std::vector<OptionRule<Command>> saveOptionRules() {
  return {
      {"--normalise", 0, Value::None, [](Command& c, const std::string&, Reading&) { return setFlag(c.save.normalise); }},
      {"--only-named", 0, Value::None, [](Command&, const std::string&, Reading& r) { return setFlag(r.onlyNamedGiven); }},
      {"--backup", 0, Value::Joined,
       [](Command& c, const std::string& control, Reading& r) { return takeBackup(c.save, control, r); }},
      {"--suffix", 0, Value::Required,
       [](Command& c, const std::string& suffix, Reading& r) {
         r.suffixGiven = true;
         return takeBackupSuffix(c.save, suffix, "--suffix");
       }},
      {"--dry-run", 'n', Value::None, [](Command& c, const std::string&, Reading&) { return setFlag(c.save.dryRun); }},
      {"--any-size", 0, Value::None, [](Command& c, const std::string&, Reading&) { return setFlag(c.save.anySize); }},
      {"--quiet", 'q', Value::None, [](Command& c, const std::string&, Reading&) { return setFlag(c.save.quiet); }},
      {"--json", 0, Value::None, [](Command& c, const std::string&, Reading&) { return setFlag(c.save.json); }},
  };
}

template <typename Command>
std::vector<OptionRule<Command>> recursionRules() {
  return {
      {"--recursive", 'r', Value::None, [](Command& c, const std::string&, Reading&) { return setFlag(c.recursive); }},
  };
}

template <typename Rule>
std::vector<Rule> joined(std::vector<Rule> rules, const std::vector<Rule>& more) {
  rules.insert(rules.end(), more.begin(), more.end());
  return rules;
}

// One format: --json, --table or --csv.
template <ShowFormat format>
std::string takeFormat(ShowCommand& show, const std::string&, Reading&) {
  if (show.format != ShowFormat::Plain && show.format != format) return "give one of --json, --table and --csv";
  show.format = format;
  return {};
}

std::vector<OptionRule<ShowCommand>> showRules() {
  return joined<OptionRule<ShowCommand>>({{"--json", 0, Value::None, takeFormat<ShowFormat::Json>},
                                          {"--table", 0, Value::None, takeFormat<ShowFormat::Table>},
                                          {"--csv", 0, Value::None, takeFormat<ShowFormat::Csv>}},
                                         recursionRules<ShowCommand>());
}

std::vector<OptionRule<SetCommand>> setRules() {
  const std::vector<OptionRule<SetCommand>> edits{
      {"--on", 0, Value::Required,
       [](SetCommand& set, const std::string& name, Reading&) { return takeTick(set.edits, name, true); }},
      {"--off", 0, Value::Required,
       [](SetCommand& set, const std::string& name, Reading&) { return takeTick(set.edits, name, false); }},
      {"--map-texture", 0, Value::Required,
       [](SetCommand& set, const std::string& label, Reading&) {
         return takeListEntry(set.edits.mapTexture, "map texture", label, mapTextureEntryLabelled(label),
                              mapTextureLabels());
       }},
      {"--object-bank", 0, Value::Required,
       [](SetCommand& set, const std::string& label, Reading&) {
         return takeListEntry(set.edits.objectBank, "object bank", label, objectBankEntryLabelled(label),
                              objectBankLabels());
       }},
      {"--from", 0, Value::Required,
       [](SetCommand& set, const std::string& file, Reading&) -> std::string {
         if (set.from && *set.from != file) return "two different --from files are given";
         set.from = file;
         return {};
       }},
  };
  return joined(joined(edits, saveOptionRules<SetCommand>()), recursionRules<SetCommand>());
}

std::vector<OptionRule<NamesCommand>> namesRules() {
  return {{"--json", 0, Value::None,
           [](NamesCommand& names, const std::string&, Reading&) { return setFlag(names.json); }}};
}

// What is wrong with a command once all of it is read, if anything.
std::string showChecks(ShowCommand& show, Reading&) { return show.files.empty() ? "no file given" : ""; }

std::string setChecks(SetCommand& set, Reading& reading) {
  if (set.files.empty()) return "no file given";
  if (isEmpty(set.edits) && !set.from && !set.save.normalise)
    return "set has nothing to change: add --on NAME, --off NAME, --map-texture LABEL, --object-bank LABEL or "
           "--from FILE, or --normalise to save by the window's rules";
  return finishSaveOptions(set.save, reading);
}

std::string applyChecks(ApplyCommand& apply, Reading& reading) {
  if (apply.files.empty()) return "no JSON document given";
  if (apply.files.size() > 1) return "apply takes one JSON document";
  return finishSaveOptions(apply.save, reading);
}

std::string namesChecks(NamesCommand& names, Reading&) {
  if (names.files.empty()) return {};
  const std::string shown = shownName(names.files[0]);
  return "names takes no argument ('" + shown + "')";
}

// The long names of rules, and of --help and --version, which every command
// takes.
template <typename Command>
std::vector<std::string_view> longNames(const std::vector<OptionRule<Command>>& rules) {
  std::vector<std::string_view> names{"--help", "--version"};
  for (const OptionRule<Command>& rule : rules) names.push_back(rule.name);
  return names;
}

// The long option written names, exactly or by a beginning no other option
// has, and its rule (none for --help and --version); what is wrong
// otherwise.
template <typename Command>
std::string findRule(const std::string& written, const std::vector<OptionRule<Command>>& rules,
                     std::string_view& name, const OptionRule<Command>*& rule) {
  const std::string shown = shownName(written);
  const std::vector<std::string_view> names = longNames(rules);
  const std::vector<std::string_view> found = namesFor(written, names);
  if (found.size() > 1) return "option '" + shown + "' is ambiguous; it could be " + quotedList(found);
  if (found.empty()) {
    const std::optional<std::string_view> close = closestOf(written, names);
    return "unknown option '" + shown + "'" + (close ? "; did you mean '" + std::string(*close) + "'?" : "");
  }
  name = found[0];
  rule = nullptr;
  for (const OptionRule<Command>& each : rules)
    if (each.name == found[0]) rule = &each;
  return {};
}

template <typename Command>
std::string unknownLetter(const std::string& argument, const std::vector<OptionRule<Command>>& rules) {
  const std::string shown = shownName(argument);
  std::string letters;
  for (const OptionRule<Command>& rule : rules)
    if (rule.letter != 0) letters += rule.letter;
  return "unknown option '" + shown + "'" + (letters.empty() ? "" : "; the short options are -" + letters + ", -h and -V");
}

// Options, written "--name value" or "--name=value" (a beginning of the name
// will do) or "-l", and file names. A lone "-" is a file name.
template <typename Command>
CommandLine readCommand(std::span<const std::string> given, const std::vector<OptionRule<Command>>& rules,
                        std::string (*check)(Command&, Reading&), const Environment& environment) {
  Command command;
  Reading reading{environment};
  std::vector<std::string> arguments(given.begin(), given.end());
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // "-nq" is "-n", then "-q": short options without a value may come
    // together.
    if (!optionsEnded && arguments[i].size() > 2 && arguments[i][0] == '-' && arguments[i][1] != '-') {
      std::string rest = arguments[i];
      rest.erase(1, 1);
      arguments[i].resize(2);
      arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
    }
    const std::string& argument = arguments[i];
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      command.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionRule<Command>* rule = nullptr;
    const std::size_t equals = argument.find('=');
    const bool joined = argument.starts_with("--") && equals != std::string::npos;
    if (argument.starts_with("--")) {
      std::string_view longName;
      if (std::string error = findRule(argument.substr(0, equals), rules, longName, rule); !error.empty())
        return usageError(std::move(error));
      if (longName == "--help") return {.command = HelpCommand{}, .usageError = {}};
      if (longName == "--version") return {.command = VersionCommand{}, .usageError = {}};
    } else {
      const auto letter = std::ranges::find(rules, argument[1], &OptionRule<Command>::letter);
      if (letter == rules.end()) return usageError(unknownLetter(argument, rules));
      rule = &*letter;
    }
    const std::string name(rule->name);
    if (rule->value == Value::None && joined) return usageError(name + " takes no value");
    if (rule->value == Value::Required && !joined && i + 1 == arguments.size())
      return usageError(name + " needs a value");
    const std::string value = joined                           ? argument.substr(equals + 1)
                              : rule->value == Value::Required ? arguments[++i]
                                                               : rule->valueWhenAbsent;
    if (std::string error = rule->take(command, value, reading); !error.empty()) return usageError(std::move(error));
  }
  if (std::string error = check(command, reading); !error.empty()) return usageError(std::move(error));
  return {.command = std::move(command), .usageError = {}};
}

// Whether an argument before "--" is the option, which a command line with
// any mistake may ask for too. A beginning of its name is read with the
// command's options, or first, for no command at all.
bool givenBeforeFiles(const std::vector<std::string>& arguments, std::string_view letter, std::string_view name) {
  const auto optionsEnd = std::ranges::find(arguments, "--");
  return std::any_of(arguments.begin(), optionsEnd, [&](const std::string& argument) {
    return argument == letter || argument == name ||
           (&argument == &arguments.front() && argument.size() > 2 && name.starts_with(argument));
  });
}

constexpr std::array<std::string_view, 4> kCommands{"show", "set", "apply", "names"};

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments, const Environment& environment) {
  if (givenBeforeFiles(arguments, "-h", "--help")) return {.command = HelpCommand{}, .usageError = {}};
  if (givenBeforeFiles(arguments, "-V", "--version")) return {.command = VersionCommand{}, .usageError = {}};
  if (arguments.empty()) return usageError("no command given");
  const std::span<const std::string> rest = std::span(arguments).subspan(1);
  if (arguments[0] == "show") return readCommand<ShowCommand>(rest, showRules(), showChecks, environment);
  if (arguments[0] == "set") return readCommand<SetCommand>(rest, setRules(), setChecks, environment);
  if (arguments[0] == "apply")
    return readCommand<ApplyCommand>(rest, saveOptionRules<ApplyCommand>(), applyChecks, environment);
  if (arguments[0] == "names") return readCommand<NamesCommand>(rest, namesRules(), namesChecks, environment);
  const std::string shown = shownName(arguments[0]);
  const std::optional<std::string_view> close =
      closestOf(arguments[0], std::vector<std::string_view>(kCommands.begin(), kCommands.end()));
  return usageError("unknown command '" + shown + "'" +
                    (close ? "; did you mean '" + std::string(*close) + "'?" : "; the commands are show, set, apply and names"));
}

}  // namespace mhe
