// The editor's messages: their words with the file name or the reason, and
// which message tells the user how a load or a save went, for the window and
// the command line alike.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "editor/Messages.h"
#include "platform/FileError.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace mhe;

namespace {

TEST(Messages, FileNameInQuotes) {
  EXPECT_EQ(
      shownMessage(kCannotOpen, "level 1.hdr", "No such file."),
      (ShownMessage{"Cannot Open File \"level 1.hdr\" !", "No such file.", Buttons::Ok, Icon::Error, Answer::Ok}));
  EXPECT_EQ(shownMessage(kSaved, "level.hdr").text, "Saved!");
}

// The installation record's reason is the whole text; a full stop follows
// only a last character that sorts after '.'.
TEST(Messages, ReasonGetsAFullStopOnlyAfterLetters) {
  struct Row {
    const char* reason;
    const char* shown;
  };
  const Row rows[] = {
      {"Access denied", "Access denied."},
      {"Invalid data type for 'InstallPath'", "Invalid data type for 'InstallPath'"},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"in /tmp/", "in /tmp/."},
      {"code 5", "code 5."},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    const ShownMessage shown = shownMessage(kUnreadableRecord, row.reason);
    EXPECT_EQ(shown.text, row.shown);
    EXPECT_EQ(shown.icon, Icon::Error);
    EXPECT_EQ(shown.buttons, Buttons::Ok);
  }
}

// One table from a load's or a save's outcome to what the user is told.
TEST(Messages, OutcomeOfALoad) {
  EXPECT_FALSE(outcomeMessage(ReadResult{.outcome = ReadOutcome::Read}).has_value());
  EXPECT_FALSE(outcomeMessage(ReadResult{.outcome = ReadOutcome::Declined}).has_value());
  const auto cannotOpen = outcomeMessage(ReadResult{.outcome = ReadOutcome::CannotOpen, .error = FileError::Locked});
  ASSERT_TRUE(cannotOpen.has_value());
  EXPECT_STREQ(cannotOpen->message.text, "Cannot Open File");
  EXPECT_EQ(cannotOpen->reason, "The file is locked by another program.");
  const auto cannotRead =
      outcomeMessage(ReadResult{.outcome = ReadOutcome::CannotRead, .error = FileError::InputOutput});
  ASSERT_TRUE(cannotRead.has_value());
  EXPECT_STREQ(cannotRead->message.text, "Cannot Read File");
  EXPECT_EQ(cannotRead->reason, "Input/output error.");
}

TEST(Messages, OutcomeOfASave) {
  struct Row {
    WriteResult result;
    const char* text;
    const char* reason;
  };
  const Row rows[] = {
      {{WriteOutcome::Written}, "Saved!", ""},
      {{WriteOutcome::CannotOpen, FileError::AccessDenied}, "Cannot Open File", "Permission denied."},
      {{WriteOutcome::Changed},
       "Cannot Write File",
       "The file was changed by another program since it was opened; use Reset to open it again."},
      {{WriteOutcome::CannotWrite, FileError::NoSpace}, "Cannot Write File", "No space left on the disk."},
      {{WriteOutcome::CannotWrite, FileError::Other}, "Cannot Write File", "The system reported an unexpected error."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const OutcomeMessage told = outcomeMessage(row.result);
    EXPECT_STREQ(told.message.text, row.text);
    EXPECT_EQ(told.reason, row.reason);
  }
  // The command line has no Reset button to name.
  EXPECT_EQ(outcomeMessage(WriteResult{WriteOutcome::Changed}, kChangedSinceReadReason).reason,
            "The file was changed by another program since it was read; nothing was written.");
}

// A code the program has words for keeps them; one it has none for is told
// in the system's words (strerror's for errno), with the code.
TEST(Messages, ReasonOfASystemCode) {
  struct Row {
    FileError error;
    std::string reason;
  };
  const Row rows[] = {
      {errorOf(EACCES), "Permission denied."},
      {errorOf(ENOSPC), "No space left on the disk."},
      {errorOf(EMFILE), std::strerror(EMFILE) + (" (error " + std::to_string(EMFILE) + ").")},
#ifdef __GLIBC__
      {errorOf(ESTALE), "Stale file handle (error 116)."},
#endif
      {FileError::Other, "The system reported an unexpected error."},
#ifdef _WIN32
      {errorOfSystemCode(ERROR_SHARING_VIOLATION), "The file is locked by another program."},
      // A code the system has no words for either.
      {errorOfSystemCode(59999), "The system reported an unexpected error (error 59999)."},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(reasonText(row.error), row.reason);
  }
}

#ifdef _WIN32
// FormatMessage's words, on one line and without their full stop, then the
// code.
TEST(Messages, ReasonOfAWindowsCodeNotListed) {
  const std::string reason = reasonText(errorOfSystemCode(ERROR_TOO_MANY_OPEN_FILES));
  const std::string words = systemReasonText(errorOfSystemCode(ERROR_TOO_MANY_OPEN_FILES));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(words.back(), '.');
  EXPECT_EQ(reason, words + " (error 4).");
}
#endif

}  // namespace
