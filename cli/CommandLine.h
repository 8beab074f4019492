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
  std::vector<std::string> files;
};

struct SetCommand {
  Edits edits;
  bool dryRun = false;
  bool anySize = false;  // also files whose size is not kLevelHeaderSize
  std::vector<std::string> files;
};

struct HelpCommand {};
struct VersionCommand {};

using Command = std::variant<HelpCommand, VersionCommand, ShowCommand, SetCommand>;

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
