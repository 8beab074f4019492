// The fixtures of this folder for scripts, so that a script's header or Wine
// prefix is made as the tests make theirs:
//
//   fixture header FILE SIZE SEED [SPELLS BUILDINGS TEXTURE BANK SWITCHES]
//       writes SIZE bytes that differ from place to place (SEED picks which),
//       with the five fields put in at their places when given
//   fixture saved BEFORE AFTER SPELLS BUILDINGS TEXTURE BANK SWITCHES
//       writes to AFTER what a save of these fields makes of BEFORE
//   fixture prefix FOLDER [WINDOWS-PATH]
//       makes a Wine prefix at FOLDER whose installation record names
//       WINDOWS-PATH; without it, a prefix with no registry
//   fixture homes
//       lists the start-up homes, one name a line
//   fixture with-home NUMBER COMMAND [ARG...]
//       makes the start-up home of that number (counted from 1) in memory,
//       runs COMMAND with HOME set to it and no WINEPREFIX, removes the home
//       and ends with the command's exit status
//
// Numbers are decimal, or hexadecimal after 0x. Linux only.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/HeaderBytes.h"
#include "tests/support/StartupHomes.h"
#include "tests/support/TempWinePrefix.h"

namespace {

constexpr const char* kUsage =
    "usage: fixture header FILE SIZE SEED [SPELLS BUILDINGS TEXTURE BANK SWITCHES]\n"
    "       fixture saved BEFORE AFTER SPELLS BUILDINGS TEXTURE BANK SWITCHES\n"
    "       fixture prefix FOLDER [WINDOWS-PATH]\n"
    "       fixture homes\n"
    "       fixture with-home NUMBER COMMAND [ARG...]\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The whole text as a number no greater than max; nothing otherwise.
std::optional<std::uint32_t> number(const char* text, std::uint32_t max) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 0);
  if (end == text || *end != '\0' || text[0] == '-' || value > max) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The five fields from five arguments.
std::optional<mhe::LevelHeader> fields(char** argv) {
  const auto spells = number(argv[0], 0xFFFFFFFF), buildings = number(argv[1], 0xFFFFFFFF),
             texture = number(argv[2], 0xFF), bank = number(argv[3], 0xFF), switches = number(argv[4], 0xFFFF);
  if (!spells || !buildings || !texture || !bank || !switches) return std::nullopt;
  return mhe::LevelHeader{*spells, *buildings, static_cast<std::uint8_t>(*texture), static_cast<std::uint8_t>(*bank),
                          static_cast<std::uint16_t>(*switches)};
}

int header(int argc, char** argv) {
  if (argc != 3 && argc != 8) return usage();
  const auto size = number(argv[1], 1 << 20);
  const auto seed = number(argv[2], 0xFFFFFFFF);
  const auto put = argc == 8 ? fields(argv + 3) : std::nullopt;
  if (!size || !seed || (argc == 8 && !put)) return usage();
  const std::string bytes = randomBytes(*size, *seed);
  writeBytes(argv[0], put ? withFields(bytes, *put) : bytes);
  return 0;
}

int saved(int argc, char** argv) {
  const auto put = argc == 7 ? fields(argv + 2) : std::nullopt;
  if (!put) return usage();
  const std::optional<std::string> before = readBytes(argv[0]);
  if (!before) {
    std::fprintf(stderr, "fixture: cannot read %s\n", argv[0]);
    return 1;
  }
  writeBytes(argv[1], afterSave(*before, *put));
  return 0;
}

int winePrefix(int argc, char** argv) {
  if (argc != 1 && argc != 2) return usage();
  makeWinePrefix(argv[0], argc == 2 ? systemRegFile(installationRecord(argv[1])) : std::string());
  return 0;
}

int homes(int argc) {
  if (argc != 0) return usage();
  for (const StartupHome& home : startupHomes()) std::printf("%s\n", home.name.c_str());
  return 0;
}

int withHome(int argc, char** argv) {
  const std::vector<StartupHome> homes = startupHomes();
  const auto chosen = argc >= 2 ? number(argv[0], static_cast<std::uint32_t>(homes.size())) : std::nullopt;
  if (!chosen || *chosen == 0) return usage();
  const TempHome home(homes[*chosen - 1].entries, memoryFolder());
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("WINEPREFIX");
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  // Interrupted, the command ends and the home is still removed.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

int run(const std::string& command, int argc, char** argv) {
  if (command == "header") return header(argc, argv);
  if (command == "saved") return saved(argc, argv);
  if (command == "prefix") return winePrefix(argc, argv);
  if (command == "homes") return homes(argc);
  if (command == "with-home") return withHome(argc, argv);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  try {
    return run(argv[1], argc - 2, argv + 2);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fixture: %s\n", error.what());
    return 1;
  }
}
