// morvane-hdr: reads and changes many level header files from the command
// line, by the editor window's own rules. See morvane-hdr(1).
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConsoleOutput.h"
#include "cli/FileNames.h"
#include "cli/Report.h"
#include "platform/Process.h"
#include "resources/Version.h"

namespace {

template <typename... Runs>
struct Overloaded : Runs... {
  using Runs::operator()...;
};
template <typename... Runs>
Overloaded(Runs...) -> Overloaded<Runs...>;

std::optional<std::string> environmentVariable(const char* name) {
  const char* const value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

mhe::ExitStatus run(const mhe::Command& command) {
  return std::visit(
      Overloaded{
          [](const mhe::HelpCommand&) {
            std::cout << mhe::usage();
            return mhe::kAllDone;
          },
          [](const mhe::VersionCommand&) {
            std::cout << "morvane-hdr (Morvane HDR Editor) " << mhe::kVersion
                      << "\nCopyright (C) 2026 The Morvane HDR Editor developers.\n"
                         "License MIT: <https://opensource.org/licenses/MIT>.\n"
                         "This is free software: you are free to change and redistribute it.\n"
                         "There is NO WARRANTY, to the extent permitted by law.\n";
            return mhe::kAllDone;
          },
          [](const mhe::ShowCommand& show) { return mhe::runShow(show, std::cout, std::cerr); },
          [](const mhe::SetCommand& set) { return mhe::runSet(set, std::cout, std::cerr); },
          [](const mhe::ApplyCommand& apply) { return mhe::runApply(apply, std::cin, std::cout, std::cerr); },
          [](const mhe::NamesCommand& names) { return mhe::runNames(names, std::cout); },
      },
      command);
}

// Whatever goes wrong beyond what the commands foresee ends in a line that
// says so and exit status 1, never in an abort.
int runGuarded(int argc, char* argv[]) {
  try {
    const mhe::CommandLine commandLine =
        mhe::readCommandLine(mhe::commandLineArguments(argc, argv),
                             {environmentVariable("VERSION_CONTROL"), environmentVariable("SIMPLE_BACKUP_SUFFIX")});
    if (!commandLine.command) {
      std::cerr << mhe::errorLine(commandLine.usageError + "\nTry 'morvane-hdr --help'.");
      return mhe::kUsageError;
    }
    const mhe::ExitStatus status = run(*commandLine.command);
    // Output that did not arrive, on a full disk for one, is a failure too.
    if (!std::cout.flush()) {
      std::cerr << mhe::errorLine("cannot write the output");
      return mhe::kSomeFileFailed;
    }
    return status;
  } catch (const std::bad_alloc&) {
    std::cerr << mhe::errorLine("stopped: out of memory");
  } catch (const std::exception& error) {
    std::cerr << mhe::errorLine("stopped: " + mhe::shownName(error.what()));
  } catch (...) {
    std::cerr << mhe::errorLine("stopped by an unknown error");
  }
  return mhe::kSomeFileFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  const mhe::ConsoleOutput consoleOutput;  // after the line above, which gives the streams new buffers
  return runGuarded(argc, argv);
}
