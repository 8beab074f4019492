// The command line of morvane-hdr, read into the command to run.
#pragma once

#include <optional>
#include <string>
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

// What --help prints.
extern const char* const kUsage;

enum ExitStatus : int { kAllDone = 0, kSomeFileFailed = 1, kUsageError = 2 };

}  // namespace mhe
