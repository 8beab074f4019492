#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "cli/FileNames.h"
#include "cli/Names.h"

namespace mhe {

namespace {

CommandLine usageError(std::string text) { return {.command = std::nullopt, .usageError = std::move(text)}; }

}  // namespace

// Everything the options of any command can say, gathered while the command
// line is read; each command then takes its part.
struct Reading {
  const Environment& environment;
  Commands command = 0;            // the one being read
  std::optional<Command> asked{};  // --help or --version: nothing else matters
  ShowFormat format = ShowFormat::Plain;
  bool recursive = false;
  Edits edits{};
  std::optional<std::string> from{};
  SaveOptions save{};
  bool namesJson = false;
  bool backupGiven = false;  // --backup, in any form
  bool suffixGiven = false;  // --suffix
  bool onlyNamedGiven = false;
  std::vector<std::string> files{};
};

namespace {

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
    const std::string noTick = "no " + tickKinds() + " is named '" + shown + "'";
    if (const std::optional<std::size_t> close = tickCloseTo(name))
      return noTick + "; did you mean '" + kTicks[*close].caption + "'?";
    std::vector<std::size_t> all(kTickCount);
    for (std::size_t i = 0; i < kTickCount; ++i) all[i] = i;
    return noTick + "; the names are:" + listOfTicks(all);
  }
  if (ticks.size() > 1) return "'" + shown + "' could name any of:" + listOfTicks(ticks);
  if (!setOnce(edits.ticks[ticks[0]], on))
    return std::string(kTicks[ticks[0]].caption) + " is named by both --on and --off";
  return {};
}

std::string takeListEntry(Edits& edits, const ListDescriptor& list, const std::string& label) {
  const std::optional<int> entry = entryLabelled(list, label);
  if (!entry) return noEntryLabelled(list, label);
  if (!setOnce(edits.selections[static_cast<std::size_t>(list.list)], *entry))
    return std::string("two different ").append(pluralName(list)).append(" are asked for");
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

}  // namespace

std::vector<std::string_view> backupControlWords() {
  std::vector<std::string_view> words;
  for (const BackupControl& control : kBackupControls) words.push_back(control.word);
  return words;
}

namespace {

// The backup a control word (or its beginning) asks for; what is wrong with
// it, naming where it came from, when it is no control.
std::string takeBackupControl(SaveOptions& save, const std::string& word, std::string_view from) {
  const std::vector<std::string_view> words = backupControlWords();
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

std::string setFlag(bool Reading::*flag, Reading& reading) {
  reading.*flag = true;
  return {};
}
std::string setSaveFlag(bool SaveOptions::*flag, Reading& reading) {
  reading.save.*flag = true;
  return {};
}

// The names of options or commands as a list: "-n, -q, -h and -V".
std::string spokenList(const std::vector<std::string>& items, std::string_view last = " and ") {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? std::string(last) : ", ") + items[i];
  return text;
}

// The options of a command that exclude each other (--json, --table, --csv).
std::vector<std::string> alternatives(Commands command);

// One format: --json, --table or --csv.
template <ShowFormat format>
std::string takeFormat(Reading& reading, const std::string&) {
  if (reading.format != ShowFormat::Plain && reading.format != format)
    return "give one of " + spokenList(alternatives(kShow));
  reading.format = format;
  return {};
}

// Each list's option, "--map-texture LABEL", taking an entry of the list.
template <std::size_t list>
std::string takeListOption(Reading& reading, const std::string& label) {
  return takeListEntry(reading.edits, kListDescriptors[list], label);
}

template <std::size_t... lists>
constexpr std::array<OptionSpec, kListCount> listOptions(std::index_sequence<lists...>) {
  return {OptionSpec{kListDescriptors[lists].option, 0, " LABEL", kSet, InSynopsis::Once,
                     kListDescriptors[lists].optionHelp, takeListOption<lists>, &kListDescriptors[lists]}...};
}

// The rows of before, then those of the lists, then those of after.
template <std::size_t kBefore, std::size_t kAfter>
constexpr std::array<OptionSpec, kBefore + kListCount + kAfter> withListOptions(
    const std::array<OptionSpec, kBefore>& before, const std::array<OptionSpec, kAfter>& after) {
  std::array<OptionSpec, kBefore + kListCount + kAfter> rows{};
  auto next = std::ranges::copy(before, rows.begin()).out;
  next = std::ranges::copy(listOptions(std::make_index_sequence<kListCount>()), next).out;
  std::ranges::copy(after, next);
  return rows;
}

// The options before the lists' own, and those after them.
const std::array kOptionsBeforeLists{
    OptionSpec{"--json", 0, "", kShow, InSynopsis::OneOf, "one JSON object per file, in one array",
               takeFormat<ShowFormat::Json>},
    OptionSpec{"--table", 0, "", kShow, InSynopsis::OneOf, "one line per file in aligned columns, under a header",
               takeFormat<ShowFormat::Table>},
    OptionSpec{"--csv", 0, "", kShow, InSynopsis::OneOf, "one row per file, under a header row (RFC 4180)",
               takeFormat<ShowFormat::Csv>},
    OptionSpec{"--on", 0, " NAME", kSet, InSynopsis::Repeated,
               "tick a spell, building or switch, named by its caption ignoring case, spaces and punctuation "
               "(\"Fire Storm\", firestorm) or by its control name (chkFireStorm)",
               [](Reading& r, const std::string& name) { return takeTick(r.edits, name, true); }},
    OptionSpec{"--off", 0, " NAME", kSet, InSynopsis::Repeated, "untick one",
               [](Reading& r, const std::string& name) { return takeTick(r.edits, name, false); }},
};
const std::array kOptionsAfterLists{
    OptionSpec{"--from", 0, " FILE", kSet, InSynopsis::Once,
               "give each file every tick and pick of FILE (a 616-byte header); the options above change them "
               "further",
               [](Reading& r, const std::string& file) -> std::string {
                 if (r.from && *r.from != file) return "two different --from files are given";
                 r.from = file;
                 return {};
               }},
    OptionSpec{"--normalise", 0, "", kSet | kApply, InSynopsis::Once,
               "also save by the window's rules: clear the bits no check box owns, move a building read from its "
               "second bit to its first, give a list value without an entry the entry's",
               [](Reading& r, const std::string&) { return setSaveFlag(&SaveOptions::normalise, r); }},
    OptionSpec{"--only-named", 0, "", kSet | kApply, InSynopsis::Never, "change only the named settings (the default)",
               [](Reading& r, const std::string&) { return setFlag(&Reading::onlyNamedGiven, r); }},
    OptionSpec{"--backup", 0, "[=CONTROL]", kSet | kApply, InSynopsis::Once,
               "before changing a file, copy it aside: numbered (the default: FILE.~1~, FILE.~2~, never replacing "
               "an earlier backup), existing, simple (FILE~, replaced by later runs) or none",
               [](Reading& r, const std::string& control) { return takeBackup(r.save, control, r); }},
    OptionSpec{"--suffix", 0, "=SUFFIX", kSet | kApply, InSynopsis::Once, "the suffix of a simple backup instead of ~",
               [](Reading& r, const std::string& suffix) {
                 r.suffixGiven = true;
                 return takeBackupSuffix(r.save, suffix, "--suffix");
               }},
    OptionSpec{"--dry-run", 'n', "", kSet | kApply, InSynopsis::Once, "show the changes and write nothing",
               [](Reading& r, const std::string&) { return setSaveFlag(&SaveOptions::dryRun, r); }},
    OptionSpec{"--any-size", 0, "", kSet | kApply, InSynopsis::Once, "also change files whose size is not 616 bytes",
               [](Reading& r, const std::string&) { return setSaveFlag(&SaveOptions::anySize, r); }},
    OptionSpec{"--quiet", 'q', "", kSet | kApply, InSynopsis::Once, "print nothing but failures and skipped files",
               [](Reading& r, const std::string&) { return setSaveFlag(&SaveOptions::quiet, r); }},
    OptionSpec{"--json", 0, "", kSet | kApply, InSynopsis::Once, "one JSON object a line for each file instead of text",
               [](Reading& r, const std::string&) { return setSaveFlag(&SaveOptions::json, r); }},
    OptionSpec{"--recursive", 'r', "", kShow | kSet, InSynopsis::Once,
               "also the .hdr files in the folders of each FOLDER",
               [](Reading& r, const std::string&) { return setFlag(&Reading::recursive, r); }},
    OptionSpec{"--json", 0, "", kNames, InSynopsis::Once, "as one JSON object",
               [](Reading& r, const std::string&) { return setFlag(&Reading::namesJson, r); }},
    OptionSpec{"--help", 'h', "", kEveryCommand, InSynopsis::Once, "print this help",
               [](Reading& r, const std::string&) -> std::string {
                 r.asked = HelpCommand{};
                 return {};
               }},
    OptionSpec{"--version", 'V', "", kEveryCommand, InSynopsis::Once, "print the version",
               [](Reading& r, const std::string&) -> std::string {
                 r.asked = VersionCommand{};
                 return {};
               }},
};
const auto kOptions = withListOptions(kOptionsBeforeLists, kOptionsAfterLists);

std::vector<std::string> alternatives(Commands command) {
  std::vector<std::string> names;
  for (const OptionSpec& option : kOptions)
    if ((option.commands & command) != 0 && option.synopsis == InSynopsis::OneOf) names.emplace_back(option.name);
  return names;
}

// Whether an option is followed by a value: never, always ("--on NAME" or
// "--on=NAME"), or only when joined to it ("--backup=simple").
enum class Value { None, Required, Joined };

Value valueOf(const OptionSpec& option) {
  if (option.argument.empty()) return Value::None;
  return option.argument.starts_with("[=") ? Value::Joined : Value::Required;
}

// The command, or what is wrong with it once all of it is read (worked out
// before the command takes the files).
CommandLine commandOf(std::string error, Command command) {
  if (!error.empty()) return usageError(std::move(error));
  return {.command = std::move(command), .usageError = {}};
}

CommandLine showRead(Reading& r) {
  std::string error = r.files.empty() ? "no file given" : "";
  return commandOf(std::move(error),
                   ShowCommand{.format = r.format, .recursive = r.recursive, .files = std::move(r.files)});
}

// Every option of set alone, each of which names something to change:
// "--on NAME", "--from FILE".
std::vector<std::string> changesOfSet() {
  std::vector<std::string> options;
  for (const OptionSpec& option : kOptions)
    if (option.commands == kSet) options.push_back(std::string(option.name) + std::string(option.argument));
  return options;
}

CommandLine setRead(Reading& r) {
  std::string error;
  if (r.files.empty())
    error = "no file given";
  else if (isEmpty(r.edits) && !r.from && !r.save.normalise)
    error = "set has nothing to change: add " + spokenList(changesOfSet(), " or ") +
            ", or --normalise to save by the window's rules";
  else
    error = finishSaveOptions(r.save, r);
  return commandOf(
      std::move(error),
      SetCommand{
          .edits = r.edits, .from = r.from, .save = r.save, .recursive = r.recursive, .files = std::move(r.files)});
}

CommandLine applyRead(Reading& r) {
  std::string error = r.files.empty()      ? "no JSON document given"
                      : r.files.size() > 1 ? "apply takes one JSON document"
                                           : finishSaveOptions(r.save, r);
  return commandOf(std::move(error), ApplyCommand{.save = r.save, .files = std::move(r.files)});
}

CommandLine namesRead(Reading& r) {
  std::string error = r.files.empty() ? "" : "names takes no argument ('" + shownName(r.files[0]) + "')";
  return commandOf(std::move(error), NamesCommand{.json = r.namesJson, .files = std::move(r.files)});
}

// The command a command's options make, once all of them are read.
constexpr std::array<CommandLine (*)(Reading&), std::tuple_size_v<decltype(kCommands)>> kCommandRead{
    showRead, setRead, applyRead, namesRead};

// The options a command takes.
std::vector<const OptionSpec*> optionsOf(Commands command) {
  std::vector<const OptionSpec*> options;
  for (const OptionSpec& option : kOptions)
    if ((option.commands & command) != 0) options.push_back(&option);
  return options;
}

// The long option written names, exactly or by a beginning no other option
// of the command has; what is wrong otherwise.
std::string findOption(const std::string& written, const std::vector<const OptionSpec*>& options,
                       const OptionSpec*& found) {
  const std::string shown = shownName(written);
  std::vector<std::string_view> names;
  for (const OptionSpec* option : options) names.push_back(option->name);
  const std::vector<std::string_view> matches = namesFor(written, names);
  if (matches.size() > 1) return "option '" + shown + "' is ambiguous; it could be " + quotedList(matches);
  if (matches.empty()) {
    const std::optional<std::string_view> close = closestOf(written, names);
    return "unknown option '" + shown + "'" + (close ? "; did you mean '" + std::string(*close) + "'?" : "");
  }
  found = *std::ranges::find(options, matches[0], &OptionSpec::name);
  return {};
}

std::string unknownLetter(const std::string& argument, const std::vector<const OptionSpec*>& options) {
  std::vector<std::string> letters;
  for (const OptionSpec* option : options)
    if (option->letter != 0) letters.push_back(std::string{'-', option->letter});
  return "unknown option '" + shownName(argument) + "'; the short options are " + spokenList(letters);
}

// Options, written "--name value" or "--name=value" (a beginning of the name
// will do) or "-l", and file names. A lone "-" is a file name.
CommandLine readCommand(std::size_t command, std::span<const std::string> given, const Environment& environment) {
  Reading reading{.environment = environment, .command = kCommands[command].bit};
  const std::vector<const OptionSpec*> options = optionsOf(reading.command);
  std::vector<std::string> arguments(given.begin(), given.end());
  // Room for every argument as a file name, as most are: the list grows once.
  reading.files.reserve(arguments.size());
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
      reading.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* option = nullptr;
    const std::size_t equals = argument.find('=');
    const bool joined = argument.starts_with("--") && equals != std::string::npos;
    if (argument.starts_with("--")) {
      if (std::string error = findOption(argument.substr(0, equals), options, option); !error.empty())
        return usageError(std::move(error));
    } else {
      const auto letter = std::ranges::find(options, argument[1], &OptionSpec::letter);
      if (letter == options.end()) return usageError(unknownLetter(argument, options));
      option = *letter;
    }
    const std::string name(option->name);
    const Value value = valueOf(*option);
    if (value == Value::None && joined) return usageError(name + " takes no value");
    if (value == Value::Required && !joined && i + 1 == arguments.size()) return usageError(name + " needs a value");
    const std::string written = joined ? argument.substr(equals + 1) : value == Value::Required ? arguments[++i] : "";
    if (std::string error = option->take(reading, written); !error.empty()) return usageError(std::move(error));
    if (reading.asked) return {.command = std::move(*reading.asked), .usageError = {}};
  }
  return kCommandRead[command](reading);
}

// Whether an argument before "--" is the option, which a command line with
// any mistake may ask for too. A beginning of its name is read with the
// command's options, or first, for no command at all.
bool givenBeforeFiles(const std::vector<std::string>& arguments, const OptionSpec& option) {
  const std::string letter{'-', option.letter};
  const auto optionsEnd = std::ranges::find(arguments, "--");
  return std::any_of(arguments.begin(), optionsEnd, [&](const std::string& argument) {
    return argument == letter || argument == option.name ||
           (&argument == &arguments.front() && argument.size() > 2 && option.name.starts_with(argument));
  });
}

// ---- --help

constexpr std::size_t kWidth = 79;       // of a line of --help
constexpr std::size_t kHelpColumn = 23;  // where the help of an option or command begins

constexpr std::string_view kAbout =
    "Reads and changes Morvane level header files (.hdr) by the rules of the\n"
    "Morvane HDR Editor window. A FOLDER stands for the .hdr files in it.\n";

constexpr std::string_view kEnd =
    R"(A long option may be shortened to any beginning that no other has (--dry).

Examples:
  morvane-hdr show Levels
  morvane-hdr set --on "Fog of War" --object-bank 3 --backup Levels
  morvane-hdr show --json Levels > levels.json; morvane-hdr apply levels.json

Exit status: 0 when every file was read (and written), 1 when any was not,
2 for a wrong command line or JSON document.

Full documentation: man morvane-hdr
)";

// The items, each whole, on lines of at most kWidth characters where they
// fit; each line after the first begins with indent blanks.
std::string wrapped(std::string line, const std::vector<std::string>& items, std::size_t indent) {
  std::string text;
  for (const std::string& item : items) {
    const bool fresh = line.empty() || line.back() == ' ';
    if (!fresh && line.size() + 1 + item.size() > kWidth) {
      text += line + '\n';
      line = std::string(indent, ' ');
    } else if (!fresh) {
      line += ' ';
    }
    line += item;
  }
  return text + line + '\n';
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> all;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    all.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return all;
}

std::string shortOrLong(const OptionSpec& option) {
  return option.letter != 0 ? std::string{'-', option.letter} : std::string(option.name);
}

// "morvane-hdr set [--on NAME]... [--off NAME]... ... FILE|FOLDER...".
std::string synopsisOf(const CommandSpec& command, std::string_view lead) {
  std::vector<std::string> items;
  for (const std::vector<const OptionSpec*>& item : synopsisItems(command.bit, kOptions)) {
    std::string written;
    for (const OptionSpec* option : item)
      written += (written.empty() ? "" : " | ") + shortOrLong(*option) + std::string(option->argument);
    items.push_back("[" + written + (item[0]->synopsis == InSynopsis::Repeated ? "]..." : "]"));
  }
  if (!command.operands.empty()) items.emplace_back(command.operands);
  const std::string start = std::string(lead) + "morvane-hdr " + std::string(command.name);
  return wrapped(start, items, start.size() + 1);
}

// "  -n, --dry-run        show the changes and write nothing".
std::string helpLine(std::string start, std::string_view help) {
  if (start.size() + 2 > kHelpColumn) {
    start += '\n';
    return start + wrapped(std::string(kHelpColumn, ' '), words(help), kHelpColumn);
  }
  start.resize(kHelpColumn, ' ');
  return wrapped(start, words(help), kHelpColumn);
}

// The options of exactly these commands; letters in a column of their own
// when any has one.
std::string optionLines(Commands commands) {
  std::vector<const OptionSpec*> options;
  for (const OptionSpec& option : kOptions)
    if (option.commands == commands) options.push_back(&option);
  const bool letters = std::ranges::any_of(options, [](const OptionSpec* option) { return option->letter != 0; });
  std::string text;
  for (const OptionSpec* option : options) {
    const std::string letter = option->letter != 0 ? std::string{'-', option->letter, ',', ' '} : letters ? "    " : "";
    text += helpLine("  " + letter + std::string(option->name) + std::string(option->argument), option->help);
  }
  return text;
}

// "set and apply", "every command".
std::string namesOf(Commands commands) {
  if (commands == kEveryCommand) return "every command";
  std::vector<std::string> names;
  for (const CommandSpec& command : kCommands)
    if ((command.bit & commands) != 0) names.emplace_back(command.name);
  return spokenList(names);
}

}  // namespace

const std::array<CommandSpec, 4> kCommands{{
    {"show", kShow, "FILE|FOLDER...",
     "print what the window shows of each file, and what saving it in the window would change"},
    {"set", kSet, "FILE|FOLDER...", "change the named settings of each file and nothing else"},
    {"apply", kApply, "DOCUMENT.json",
     "give each file named in DOCUMENT.json (as show --json writes it; - reads standard input) the settings its "
     "object gives, where they differ from the file's"},
    {"names", kNames, "", "list the names of the ticks and the labels of the lists"},
}};

std::span<const OptionSpec> optionSpecs() { return kOptions; }

std::vector<std::vector<const OptionSpec*>> synopsisItems(Commands command, std::span<const OptionSpec> options) {
  std::vector<std::vector<const OptionSpec*>> items;
  for (const OptionSpec& option : options) {
    if ((option.commands & command) == 0 || option.commands == kEveryCommand || option.synopsis == InSynopsis::Never)
      continue;
    const bool joinsLast = option.synopsis == InSynopsis::OneOf && !items.empty() &&
                           items.back().back()->synopsis == InSynopsis::OneOf;
    if (joinsLast)
      items.back().push_back(&option);
    else
      items.push_back({&option});
  }
  return items;
}

std::string usage() {
  std::string text;
  for (const CommandSpec& command : kCommands) text += synopsisOf(command, text.empty() ? "Usage: " : "       ");
  std::vector<std::string> always;
  for (const OptionSpec& option : kOptions)
    if (option.commands == kEveryCommand)
      always.push_back(std::string{'-', option.letter} + " | " + std::string(option.name));
  text += "       morvane-hdr ";
  for (std::size_t i = 0; i < always.size(); ++i) text += (i == 0 ? "" : " | ") + always[i];
  text += "\n\n" + std::string(kAbout) + "\n";
  for (const CommandSpec& command : kCommands)
    text += helpLine(std::string(command.name), command.help) + optionLines(command.bit);
  std::vector<Commands> shared;
  for (const OptionSpec& option : kOptions)
    if (std::popcount(option.commands) > 1 && std::ranges::find(shared, option.commands) == shared.end())
      shared.push_back(option.commands);
  text += '\n';
  for (const Commands commands : shared) text += optionsHeading(commands) + ":\n" + optionLines(commands);
  return text + std::string(kEnd);
}

std::string optionsHeading(Commands commands) {
  return std::popcount(commands) == 1 ? namesOf(commands) : "Options of " + namesOf(commands);
}

CommandLine readCommandLine(const std::vector<std::string>& arguments, const Environment& environment) {
  for (const OptionSpec& option : kOptions)
    if (option.commands == kEveryCommand && givenBeforeFiles(arguments, option)) {
      Reading reading{.environment = environment};
      static_cast<void>(option.take(reading, ""));
      return {.command = std::move(*reading.asked), .usageError = {}};
    }
  if (arguments.empty()) return usageError("no command given");
  const std::span<const std::string> rest = std::span(arguments).subspan(1);
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (arguments[0] == kCommands[i].name) return readCommand(i, rest, environment);
    names.push_back(kCommands[i].name);
  }
  const std::optional<std::string_view> close = closestOf(arguments[0], names);
  return usageError("unknown command '" + shownName(arguments[0]) + "'" +
                    (close ? "; did you mean '" + std::string(*close) + "'?"
                           : "; the commands are " + spokenList(std::vector<std::string>(names.begin(), names.end()))));
}

}  // namespace mhe
