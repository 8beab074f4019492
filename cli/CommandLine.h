// The command line of morvane-hdr, read into the command to run.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/Edits.h"

namespace mhe {

struct ShowCommand {
  bool json = false;
  bool recursive = false;
  std::vector<std::string> files;
};

// How set and apply save each file.
struct SaveOptions {
  bool dryRun = false;
  bool anySize = false;    // also files whose size is not kLevelHeaderSize
  bool onlyNamed = false;  // change the named settings' own bits alone
  bool quiet = false;      // print failures alone
  std::optional<std::string> backupSuffix;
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

// arguments: everything after the program's name. Options and file names may
// come in any order; after "--" every argument is a file name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
extern const char* const kUsage;

enum ExitStatus : int { kAllDone = 0, kSomeFileFailed = 1, kUsageError = 2 };

}  // namespace mhe
