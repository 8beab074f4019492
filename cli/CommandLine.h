// The command line of morvane-hdr, read into the command to run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/Edits.h"
#include "platform/Folder.h"

namespace mhe {

// How show prints the files: a block each, JSON, an aligned table, CSV.
enum class ShowFormat { Plain, Json, Table, Csv };

struct ShowCommand {
  ShowFormat format = ShowFormat::Plain;
  bool recursive = false;
  std::vector<std::string> files;
};

// How set and apply save each file.
struct SaveOptions {
  bool dryRun = false;
  bool anySize = false;    // also files whose size is not kLevelHeaderSize
  bool normalise = false;  // also by the window's save rules, not only the named settings
  bool quiet = false;      // print failures and skips alone
  bool json = false;       // one JSON object a file instead of text
  std::optional<BackupNaming> backup;  // none: no backup is made
  std::string backupSuffix = "~";      // of a simple backup
};

struct SetCommand {
  Edits edits;
  std::optional<std::string> from;  // a header whose settings every file gets, under the edits
  SaveOptions save;
  bool recursive = false;
  std::vector<std::string> files;
};

struct ApplyCommand {
  SaveOptions save;
  std::vector<std::string> files;  // one: the JSON document, "-" for standard input
};

struct NamesCommand {
  bool json = false;
  std::vector<std::string> files;  // none
};

struct HelpCommand {};
struct VersionCommand {};

using Command = std::variant<HelpCommand, VersionCommand, ShowCommand, SetCommand, ApplyCommand, NamesCommand>;

// The command, or what is wrong with the command line.
struct CommandLine {
  std::optional<Command> command;
  std::string usageError;
};

// The environment variables that the command line reads, as GNU cp does:
// the backup control of a bare --backup, and the suffix of simple backups.
struct Environment {
  std::optional<std::string> versionControl;      // VERSION_CONTROL
  std::optional<std::string> simpleBackupSuffix;  // SIMPLE_BACKUP_SUFFIX
};

// arguments: everything after the program's name. Options and file names may
// come in any order; after "--" every argument is a file name. A long option
// may be shortened to any beginning that no other option of the command has.
CommandLine readCommandLine(const std::vector<std::string>& arguments, const Environment& environment = {});

// The commands and their options, each declared once: the command line is
// read by these tables, and --help, the manual page and the completion
// scripts are made from them (cli/HelpFiles.h).

// A set of commands, one bit each, in the order of kCommands.
using Commands = std::uint8_t;
inline constexpr Commands kShow = 1, kSet = 2, kApply = 4, kNames = 8, kEveryCommand = 15;

struct CommandSpec {
  std::string_view name;  // "show"
  Commands bit;
  std::string_view operands;  // "FILE|FOLDER...", or none
  std::string_view help;      // what it does, for --help
};
extern const std::array<CommandSpec, 4> kCommands;

// How an option shows in the synopsis of its commands.
enum class InSynopsis : std::uint8_t {
  Once,      // [--from FILE]
  Repeated,  // [--on NAME]...
  OneOf,     // [--json | --table | --csv]: the options so marked exclude each other
  Never,     // accepted, but nothing anyone needs to give (--only-named)
};

struct Reading;  // what reading a command line has learnt so far

struct OptionSpec {
  std::string_view name;      // "--dry-run"
  char letter;                // 'n' for "-n", or 0
  std::string_view argument;  // as written after the name: " NAME" (also "=NAME"),
                              // "=SUFFIX" (also " SUFFIX"), "[=CONTROL]" (only joined), or none;
                              // the completion scripts complete NAME as a tick's name, FILE as a
                              // file, CONTROL as a backup control, and a list's LABEL by its list
  Commands commands;          // the commands that take it; every command: also no command
  InSynopsis synopsis;
  std::string_view help;  // for --help
  // How it goes into the command being read; the text returned is a usage
  // error, none when the option was taken (--help and --version ask for
  // their own command instead).
  std::string (*take)(Reading& reading, const std::string& value);
  const ListDescriptor* list = nullptr;  // the list whose entry it picks by label, or none
};

// Every option, in the order --help lists them. A name given to two rows
// means something else for each row's commands (--json).
std::span<const OptionSpec> optionSpecs();

// The words that name a backup control ("none", ..., "numbered", "t").
std::vector<std::string_view> backupControlWords();

// The bracketed items of a command's synopsis, in order: one option each,
// or the options that exclude each other ([--json | --table | --csv]). The
// options of every command, and those never shown, are left out.
std::vector<std::vector<const OptionSpec*>> synopsisItems(Commands command, std::span<const OptionSpec> options);

// What --help prints.
std::string usage();

// Where --help and the manual page describe the options that exactly these
// commands take: "show" for one command, "Options of set and apply".
std::string optionsHeading(Commands commands);

enum ExitStatus : int { kAllDone = 0, kSomeFileFailed = 1, kUsageError = 2 };

}  // namespace mhe
