// Open and Save when the file calls really fail: the driver runs under
// libfiu's fiu-run, enabling a failure point (and the errno it sets) just
// before the command, or with our own pwrite() that stops half-way.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using Lines = std::vector<std::string>;

const std::string kUntouchedSettings = "settings: 000000000000000000000000000 -1 -1";

struct DriverRun {
  Lines output;  // the path shows as <path>
  std::string fileAfter;
};

// The lines a program prints, once it has ended with exit status 0;
// environment entries are added to this process's own.
Lines outputOf(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp(
      environ, environ + [] {
        std::size_t count = 0;
        while (environ[count] != nullptr) ++count;
        return count;
      }());
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return {"no pipe"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {"the driver failed"};

  Lines lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class LoadSaveFaults : public testing::Test {
 protected:
  TempFolder folder_;
  const std::string fixture_ = randomBytes(616, 2);

  // Runs the driver on a fresh file holding fixture; no fiu commands and no
  // short write run it with no fault at all.
  DriverRun runDriver(const std::string& command, const Lines& fiuCommands, bool shortWrite,
                      const std::string& fixture) {
    const std::filesystem::path file = folder_ / "level.hdr";
    writeBytes(file, fixture);
    std::vector<std::string> arguments;
    if (!fiuCommands.empty()) arguments = {FIU_RUN, "-x", "-f", ""};  // no remote control pipes
    arguments.insert(arguments.end(), {LOADSAVE_DRIVER, command, utf8(file)});
    arguments.insert(arguments.end(), fiuCommands.begin(), fiuCommands.end());
    std::vector<std::string> environment;
    if (shortWrite) environment.push_back(std::string("LD_PRELOAD=") + SHORT_WRITE_SHIM);

    Lines output = outputOf(arguments, environment);
    for (std::string& line : output)
      if (const std::size_t at = line.find(utf8(file)); at != std::string::npos)
        line.replace(at, utf8(file).size(), "<path>");
    return {output, readBytes(file).value_or("")};
  }
};

// The runs without a fault that the cases below compare with.
TEST_F(LoadSaveFaults, WithoutAFault) {
  const DriverRun open = runDriver("open", {}, false, fixture_);
  ASSERT_EQ(open.output.size(), 4u);
  EXPECT_TRUE(open.output[0].starts_with("preview: t__"));
  EXPECT_TRUE(open.output[1].starts_with("preview: o__"));
  EXPECT_EQ(open.output[2], "open: <path>");
  EXPECT_NE(open.output[3], kUntouchedSettings);

  const DriverRun save = runDriver("save", {}, false, fixture_);
  EXPECT_EQ(save.output, (Lines{"information: Saved!", "open: <path>"}));
  EXPECT_EQ(save.fileAfter, afterSave(fixture_, kEditedFields));
}

struct Fault {
  const char* what;
  const char* command;  // "open" or "save"
  Lines fiuCommands;
  bool shortWrite;
  Lines output;  // what the user sees; empty: what a run without the fault shows
  bool fileUntouched;
  std::size_t size = 616;  // of the file
};

const Lines kAsWithoutFault;
const std::string kCannotOpen = R"(error: Cannot Open File "level.hdr" !)";
const std::string kCannotRead = R"(error: Cannot Read File "level.hdr" !)";
const std::string kCannotWrite = R"(error: Cannot Write File "level.hdr" !)";

const Fault kFaults[] = {
    {"open: open fails (EACCES)",
     "open",
     {"enable name=posix/io/oc/open,failinfo=13"},
     false,
     {kCannotOpen, "reason: Permission denied.", "open: ", kUntouchedSettings},
     true},
    {"open: pread fails (EIO)",
     "open",
     {"enable name=posix/io/rw/pread,failinfo=5"},
     false,
     {kCannotRead, "reason: Input/output error.", "open: ", kUntouchedSettings},
     true},
    {"open: pread interrupted once (EINTR)",
     "open",
     {"enable name=posix/io/rw/pread,failinfo=4,onetime"},
     false,
     kAsWithoutFault,
     true},
    {"open: every pread short", "open", {"enable name=posix/io/rw/pread/reduce"}, false, kAsWithoutFault, true},
    // Everything was read before; closing a file that was only read loses nothing.
    {"open: close fails (EIO)", "open", {"enable name=posix/io/oc/close,failinfo=5"}, false, kAsWithoutFault, true},

    {"save: open fails (EACCES)",
     "save",
     {"enable name=posix/io/oc/open,failinfo=13"},
     false,
     {kCannotOpen, "reason: Permission denied.", "open: <path>"},
     true},
    {"save: pwrite fails (ENOSPC)",
     "save",
     {"enable name=posix/io/rw/pwrite,failinfo=28"},
     false,
     {kCannotWrite, "reason: No space left on the disk.", "open: <path>"},
     true},
    // What was written before the failure is written back...
    {"save: pwrite short, then the disk is full",
     "save",
     {},
     true,
     {kCannotWrite, "reason: No space left on the disk.", "open: <path>"},
     true},
    // ... and a short file that grew is cut back to its length.
    {"save: pwrite short, then the disk is full, 30-byte file",
     "save",
     {},
     true,
     {kCannotWrite, "reason: No space left on the disk.", "open: <path>"},
     true,
     30},
    {"save: pwrite interrupted once (EINTR)",
     "save",
     {"enable name=posix/io/rw/pwrite,failinfo=4,onetime"},
     false,
     kAsWithoutFault,
     false},
    {"save: every pwrite short", "save", {"enable name=posix/io/rw/pwrite/reduce"}, false, kAsWithoutFault, false},
    {"save: fdatasync fails (EIO)",
     "save",
     {"enable name=posix/io/sync/fdatasync,failinfo=5"},
     false,
     {kCannotWrite, "reason: Input/output error.", "open: <path>"},
     true},
    // The bytes were on disk before the close failed.
    {"save: close fails (EIO)",
     "save",
     {"enable name=posix/io/oc/close,failinfo=5"},
     false,
     {kCannotWrite, "reason: Input/output error.", "open: <path>"},
     false},
};

TEST_F(LoadSaveFaults, FailingCalls) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.what);
    const std::string fixture = fixture_.substr(0, fault.size);
    const DriverRun clean = runDriver(fault.command, {}, false, fixture);
    const DriverRun faulty = runDriver(fault.command, fault.fiuCommands, fault.shortWrite, fixture);
    if (fault.output.empty()) {
      EXPECT_EQ(faulty.output, clean.output);
      EXPECT_EQ(faulty.fileAfter, clean.fileAfter);
    } else {
      EXPECT_EQ(faulty.output, fault.output);
    }
    if (fault.fileUntouched) {
      EXPECT_EQ(faulty.fileAfter, fixture);
    }
  }
}

}  // namespace
