// Open and Save when the file calls really fail: the driver runs under
// libfiu's fiu-run, enabling a failure point (and the errno it sets) just
// before the command. A save's writes, flushes and closes fail at chosen
// calls through our own preloaded ones, in the window's Save and in
// morvane-hdr set alike; and set goes over many files under libfiu's random
// short and failing writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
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

// What a program printed and how it ended.
struct ProgramRun {
  int exitStatus = -1;  // -1: it did not end by itself
  std::string out;
  std::string errors;
};

// Runs a program, its output and errors caught in files in folder;
// environment entries are added to this process's own.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const TempFolder& folder) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  const std::string out = utf8(folder / "out.txt");
  const std::string errors = utf8(folder / "errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ProgramRun run;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.out = readBytes(out).value_or("");
  run.errors = readBytes(errors).value_or("");
  return run;
}

// The lines a program prints, once it has ended with exit status 0.
Lines outputOf(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const TempFolder& folder) {
  const ProgramRun run = runProgram(arguments, environment, folder);
  if (run.exitStatus != 0) return {"the driver failed"};
  Lines lines;
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(run.out.substr(start, end - start));
  return lines;
}

class LoadSaveFaults : public testing::Test {
 protected:
  TempFolder folder_;
  const std::string fixture_ = randomBytes(616, 2);
  const std::filesystem::path file_ = folder_ / "level.hdr";

  // Runs the driver on a fresh file holding fixture, with the fiu commands
  // (none: without fiu-run) and environment entries given.
  DriverRun runDriver(const std::string& command, const Lines& fiuCommands, const Lines& environment,
                      const std::string& fixture) {
    writeBytes(file_, fixture);
    std::vector<std::string> arguments;
    if (!fiuCommands.empty()) arguments = {FIU_RUN, "-x", "-f", ""};  // no remote control pipes
    arguments.insert(arguments.end(), {LOADSAVE_DRIVER, command, utf8(file_)});
    arguments.insert(arguments.end(), fiuCommands.begin(), fiuCommands.end());

    Lines output = outputOf(arguments, environment, folder_);
    for (std::string& line : output)
      if (const std::size_t at = line.find(utf8(file_)); at != std::string::npos)
        line.replace(at, utf8(file_).size(), "<path>");
    return {output, readBytes(file_).value_or("")};
  }
};

// The runs without a fault that the cases below compare with.
TEST_F(LoadSaveFaults, WithoutAFault) {
  const DriverRun open = runDriver("open", {}, {}, fixture_);
  ASSERT_EQ(open.output.size(), 4u);
  EXPECT_TRUE(open.output[0].starts_with("preview: t__"));
  EXPECT_TRUE(open.output[1].starts_with("preview: o__"));
  EXPECT_EQ(open.output[2], "open: <path>");
  EXPECT_NE(open.output[3], kUntouchedSettings);

  const DriverRun save = runDriver("save", {}, {}, fixture_);
  EXPECT_EQ(save.output, (Lines{"information: Saved!", "open: <path>"}));
  EXPECT_EQ(save.fileAfter, afterSave(fixture_, kEditedFields));
}

struct Fault {
  const char* what;
  const char* command;  // "open" or "save"
  Lines fiuCommands;
  Lines output;  // what the user sees; empty: what a run without the fault shows
};

const Lines kAsWithoutFault;
const std::string kCannotOpen = R"(error: Cannot Open File "level.hdr" !)";
const std::string kCannotRead = R"(error: Cannot Read File "level.hdr" !)";

// Failures before a save writes; its writes are in the table below.
const Fault kFaults[] = {
    {"open: open fails (EACCES)",
     "open",
     {"enable name=posix/io/oc/open,failinfo=13"},
     {kCannotOpen, "reason: Permission denied.", "open: ", kUntouchedSettings}},
    {"open: pread fails (EIO)",
     "open",
     {"enable name=posix/io/rw/pread,failinfo=5"},
     {kCannotRead, "reason: Input/output error.", "open: ", kUntouchedSettings}},
    {"open: pread interrupted once (EINTR)", "open", {"enable name=posix/io/rw/pread,failinfo=4,onetime"},
     kAsWithoutFault},
    {"open: every pread short", "open", {"enable name=posix/io/rw/pread/reduce"}, kAsWithoutFault},
    // Everything was read before; closing a file that was only read loses nothing.
    {"open: close fails (EIO)", "open", {"enable name=posix/io/oc/close,failinfo=5"}, kAsWithoutFault},
    {"save: open fails (EACCES)",
     "save",
     {"enable name=posix/io/oc/open,failinfo=13"},
     {kCannotOpen, "reason: Permission denied.", "open: <path>"}},
};

TEST_F(LoadSaveFaults, FailingCalls) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.what);
    const DriverRun clean = runDriver(fault.command, {}, {}, fixture_);
    const DriverRun faulty = runDriver(fault.command, fault.fiuCommands, {}, fixture_);
    EXPECT_EQ(faulty.output, fault.output.empty() ? clean.output : fault.output);
    EXPECT_EQ(faulty.fileAfter, fault.command == std::string("save") ? fixture_ : clean.fileAfter);
  }
}

// What the user was told of a save.
enum class Told { Saved, CannotWrite, PartlyWritten };

struct SaveOutcome {
  Told told;
  std::string reason;  // beneath "Cannot Write File"
  std::string fileAfter;

  // An outcome is told by its reason: a save that left part of its bytes
  // says so.
  static SaveOutcome failed(std::string reason, std::string fileAfter) {
    const bool partly = reason.find("The file may hold part of the new settings; ") != std::string::npos;
    return {partly ? Told::PartlyWritten : Told::CannotWrite, std::move(reason), std::move(fileAfter)};
  }
};

// The file with the earlier bytes that a message gives put back in place:
// "... its earlier bytes were 25 C0 at offset 0 and 00 07 at offset 96, and
// it was 30 bytes long."
std::string withEarlierBytesPutBack(std::string file, const std::string& reason) {
  static const std::regex run("((?:[0-9A-F]{2} )*[0-9A-F]{2}) at offset ([0-9]+)");
  for (std::sregex_iterator found(reason.begin(), reason.end(), run), end; found != end; ++found) {
    std::size_t at = std::stoul((*found)[2]);
    const std::string hex = (*found)[1];
    for (std::size_t i = 0; i < hex.size(); i += 3) file.at(at++) = static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  std::smatch length;
  if (std::regex_search(reason, length, std::regex("it was ([0-9]+) bytes long"))) file.resize(std::stoul(length[1]));
  return file;
}

// A save, its writes, flushes and closes failing as plans say (see
// write_faults_shim.c): in the window, through the editor core...
class SaveFaults : public LoadSaveFaults {
 protected:
  SaveOutcome windowSave(const std::string& fixture, const Lines& plans) {
    Lines environment = plans;
    environment.push_back(std::string("LD_PRELOAD=") + WRITE_FAULTS_SHIM);
    const DriverRun run = runDriver("save", {}, environment, fixture);
    if (run.output == Lines{"information: Saved!", "open: <path>"}) return {Told::Saved, "", run.fileAfter};
    if (run.output.size() == 3 && run.output[0] == R"(error: Cannot Write File "level.hdr" !)" &&
        run.output[1].starts_with("reason: ") && run.output[2] == "open: <path>")
      return SaveOutcome::failed(run.output[1].substr(8), run.fileAfter);
    ADD_FAILURE() << "the window showed: " << testing::PrintToString(run.output);
    return {};
  }

  // ... and by morvane-hdr set, which gives the file the settings of another.
  SaveOutcome set(const std::string& fixture, const Lines& plans) {
    writeBytes(file_, fixture);
    writeBytes(folder_ / "other.hdr", withFields(fixture, kEditedFields));
    Lines environment = plans;
    environment.push_back(std::string("LD_PRELOAD=") + WRITE_FAULTS_SHIM);
    const ProgramRun run = runProgram({MORVANE_HDR, "set", "--any-size", "--from", utf8(folder_ / "other.hdr"), utf8(file_)}, environment,
                               folder_);
    const std::string fileAfter = readBytes(file_).value_or("");
    const std::string failed = "morvane-hdr: " + utf8(file_) + ": Cannot Write File: ";
    if (run.exitStatus == 0 && run.errors.empty()) return {Told::Saved, "", fileAfter};
    if (run.exitStatus == 1 && run.errors.starts_with(failed) && run.errors.ends_with("\n") &&
        run.errors.find('\n') == run.errors.size() - 1)
      return SaveOutcome::failed(run.errors.substr(failed.size(), run.errors.size() - failed.size() - 1), fileAfter);
    ADD_FAILURE() << "set ended with " << run.exitStatus << " and said: " << run.errors;
    return {};
  }
};

// What the file holds after the save.
enum class Holds { EarlierBytes, NewBytes, Neither };

struct WriteFault {
  const char* what;
  Lines plans;
  Holds holds;
  Told told;
  const char* reason = "";  // the failure's own, first in what is told
  std::size_t size = 616;   // of the file
};

const char* const kShort = "Not all of the bytes could be written.";
const char* const kNoSpace = "No space left on the disk.";
const char* const kDeviceFailed = "Input/output error.";

const WriteFault kWriteFaults[] = {
    {"a short write; the earlier bytes go back", {"MHE_PWRITE=half"}, Holds::EarlierBytes, Told::CannotWrite, kShort},
    {"a short write; putting the earlier bytes back finds the disk full", {"MHE_PWRITE=half,enospc"}, Holds::Neither,
     Told::PartlyWritten, kShort},
    {"the write finds the disk full", {"MHE_PWRITE=enospc"}, Holds::EarlierBytes, Told::CannotWrite, kNoSpace},
    {"the write and putting back fail", {"MHE_PWRITE=eio,eio"}, Holds::EarlierBytes, Told::CannotWrite,
     kDeviceFailed},
    {"the write is interrupted once", {"MHE_PWRITE=eintr"}, Holds::NewBytes, Told::Saved},
    {"the flush fails; the earlier bytes go back", {"MHE_FDATASYNC=eio"}, Holds::EarlierBytes, Told::CannotWrite,
     kDeviceFailed},
    {"every flush fails", {"MHE_FDATASYNC=eio,eio,eio"}, Holds::EarlierBytes, Told::CannotWrite, kDeviceFailed},
    // A code the program has no words for is told in the system's, with the code.
    {"the flush fails with ESTALE", {"MHE_FDATASYNC=estale"}, Holds::EarlierBytes, Told::CannotWrite,
     "Stale file handle (error 116)."},
    // The new bytes stay, and are on disk once a flush works.
    {"the flush fails, putting back fails, the next flush works",
     {"MHE_FDATASYNC=eio", "MHE_PWRITE=ok,enospc"},
     Holds::NewBytes,
     Told::Saved},
    // They are never on disk, as far as the system said.
    {"the flush fails, putting back fails, every flush fails",
     {"MHE_FDATASYNC=eio,eio,eio", "MHE_PWRITE=ok,enospc"},
     Holds::NewBytes,
     Told::PartlyWritten,
     kDeviceFailed},
    // The new bytes were on disk before the close failed.
    {"the close fails after the flush", {"MHE_CLOSE=eio"}, Holds::NewBytes, Told::Saved},
    // A short file grows as it is written, and is cut back to its length.
    {"a short write into a 30-byte file; the earlier bytes go back",
     {"MHE_PWRITE=half"},
     Holds::EarlierBytes,
     Told::CannotWrite,
     kShort,
     30},
    {"a short write into a 30-byte file; putting back fails",
     {"MHE_PWRITE=half,enospc"},
     Holds::Neither,
     Told::PartlyWritten,
     kShort,
     30},
};

// The file is the earlier one or the new one or neither, and what the user
// is told says which: "Saved!" only for the new bytes on disk, "Cannot Write
// File" with the reason for the earlier bytes, and otherwise the earlier
// bytes, which put back give the earlier file.
TEST_F(SaveFaults, TheFileAndTheMessageAgree) {
  for (const bool window : {true, false}) {
    const auto save = [&](const std::string& fixture, const Lines& plans) {
      return window ? windowSave(fixture, plans) : set(fixture, plans);
    };
    for (const WriteFault& fault : kWriteFaults) {
      SCOPED_TRACE(std::string(window ? "window: " : "set: ") + fault.what);
      const std::string earlier = fixture_.substr(0, fault.size);
      const SaveOutcome clean = save(earlier, {});
      ASSERT_EQ(clean.told, Told::Saved);
      ASSERT_NE(clean.fileAfter, earlier);
      const SaveOutcome faulty = save(earlier, fault.plans);

      EXPECT_EQ(faulty.told, fault.told);
      EXPECT_TRUE(faulty.reason.starts_with(fault.reason)) << faulty.reason;
      switch (fault.holds) {
        case Holds::EarlierBytes: EXPECT_EQ(faulty.fileAfter, earlier); break;
        case Holds::NewBytes: EXPECT_EQ(faulty.fileAfter, clean.fileAfter); break;
        case Holds::Neither:
          EXPECT_NE(faulty.fileAfter, earlier);
          EXPECT_NE(faulty.fileAfter, clean.fileAfter);
          break;
      }
      if (faulty.told == Told::PartlyWritten) {
        EXPECT_EQ(withEarlierBytesPutBack(faulty.fileAfter, faulty.reason), earlier) << faulty.reason;
      }
    }
  }
}

// morvane-hdr set over many files while writes go short and fail at random
// (libfiu): each file is reported as it is found. One without a line on
// standard error holds the new bytes; one told "Cannot Write File" holds its
// earlier bytes or, when told it may hold part of the new settings, is put
// back as it was by the earlier bytes the message gives.
TEST_F(SaveFaults, SetOverManyFilesUnderRandomWriteFaults) {
  constexpr int kFiles = 40;
  writeBytes(folder_ / "other.hdr", withFields(fixture_, kEditedFields));
  const auto setOver = [&](const std::string& folder, const Lines& fiuCommands) {
    std::vector<std::string> arguments;
    if (!fiuCommands.empty()) arguments = {FIU_RUN, "-x", "-f", ""};
    for (const std::string& command : fiuCommands) arguments.insert(arguments.end(), {"-c", command});
    arguments.insert(arguments.end(), {MORVANE_HDR, "set", "--from", utf8(folder_ / "other.hdr")});
    std::filesystem::create_directory(folder_ / folder);
    for (int i = 0; i < kFiles; ++i) {
      const std::filesystem::path file = folder_ / (folder + "/level" + std::to_string(i) + ".hdr");
      writeBytes(file, randomBytes(616, static_cast<std::uint32_t>(100 + i)));
      arguments.push_back(utf8(file));
    }
    return runProgram(arguments, {}, folder_);
  };
  const ProgramRun clean = setOver("clean", {});
  ASSERT_EQ(clean.exitStatus, 0) << clean.errors;
  const ProgramRun faulty = setOver("faulty", {"enable_random name=posix/io/rw/pwrite,probability=0.5,failinfo=28",
                                        "enable name=posix/io/rw/pwrite/reduce"});

  int failed = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "/level" + std::to_string(i) + ".hdr";
    SCOPED_TRACE(name);
    const std::string earlier = randomBytes(616, static_cast<std::uint32_t>(100 + i));
    const std::string fileAfter = readBytes(folder_ / ("faulty" + name)).value_or("");
    const std::string line = "morvane-hdr: " + utf8(folder_ / ("faulty" + name)) + ": ";
    const std::size_t at = faulty.errors.find(line);
    if (at == std::string::npos) {
      EXPECT_EQ(fileAfter, readBytes(folder_ / ("clean" + name)));
      continue;
    }
    ++failed;
    const std::size_t end = faulty.errors.find('\n', at);
    const std::string told = faulty.errors.substr(at + line.size(), end - at - line.size());
    ASSERT_TRUE(told.starts_with("Cannot Write File: ")) << told;
    const SaveOutcome outcome = SaveOutcome::failed(told.substr(19), fileAfter);
    EXPECT_EQ(outcome.told == Told::PartlyWritten ? withEarlierBytesPutBack(fileAfter, outcome.reason) : fileAfter,
              earlier)
        << told;
  }
  EXPECT_EQ(faulty.exitStatus, failed > 0 ? 1 : 0);
}

}  // namespace
