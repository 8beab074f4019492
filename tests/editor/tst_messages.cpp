// The editor's messages: their words with the file name or the reason, and
// which message tells the user how a load or a save went, for the window and
// the command line alike.
#include <gtest/gtest.h>

#include <string>

#include "editor/Messages.h"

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

}  // namespace
