// with_home --list | with_home NUMBER COMMAND [ARG...]
//
// Lists the start-up homes (tests/support/StartupHomes.h), one name a line,
// or makes the home of that number (counted from 1) in a temporary folder,
// runs COMMAND with HOME set to it and no WINEPREFIX, removes the home and
// ends with the command's exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/StartupHomes.h"

int main(int argc, char** argv) {
  const std::vector<StartupHome> homes = startupHomes();
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const StartupHome& home : homes) std::printf("%s\n", home.name.c_str());
    return 0;
  }
  const std::size_t number = argc >= 3 ? std::strtoul(argv[1], nullptr, 10) : 0;
  if (number < 1 || number > homes.size()) {
    std::fprintf(stderr, "usage: with_home --list | with_home NUMBER COMMAND [ARG...]\n");
    return 2;
  }
  const TempHome home(homes[number - 1].entries, memoryFolder());
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("WINEPREFIX");
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  // Interrupted, the command ends and the home is still removed.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
