// Header files in a web page (platform/HeaderFile_web.cpp), under Node over
// the page's stand-in: a browser writes a file whole or not at all, so a save
// hands its bytes to the page in one commit, and a commit that fails leaves
// the file as it was and is not followed by a second one that would write the
// loaded bytes back (as a download, a second file).
#include <emscripten.h>
#include <gtest/gtest.h>

#include "levelheader/HeaderFileIO.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

// clang-format off
EM_JS(void, failCommitsWith, (const char* error), { Module.headerFiles.failCommitsWith = UTF8ToString(error); });
EM_JS(int, commitsMade, (), { return Module.headerFiles.commits; });
// clang-format on

const LevelHeader kEdited{0x10004, 0x2002, 35, 6, 0x0001};

TEST(WebHeaderFile, ASaveIsOneCommit) {
  const TempFolder folder;
  const auto file = folder / "level.hdr";
  const std::string before = headerFixture(616);
  writeBytes(file, before);
  const ReadResult read = readLevelHeader(utf8(file), [](std::uint64_t) { return false; });
  ASSERT_EQ(read.outcome, ReadOutcome::Read);

  const int commitsBefore = commitsMade();
  EXPECT_EQ(writeLevelHeader(utf8(file), kEdited, read.file).outcome, WriteOutcome::Written);
  EXPECT_EQ(commitsMade(), commitsBefore + 1);
  EXPECT_EQ(readBytes(file), afterSave(before, kEdited));
}

TEST(WebHeaderFile, AFailedCommitChangesNothingAndIsNotUndone) {
  const TempFolder folder;
  const auto file = folder / "short.hdr";
  const std::string before = headerFixture(50);  // a save would grow it to 100 bytes
  writeBytes(file, before);
  const ReadResult read = readLevelHeader(utf8(file), [](std::uint64_t) { return true; });
  ASSERT_EQ(read.outcome, ReadOutcome::Read);

  failCommitsWith("QuotaExceededError");  // the browser's name for a full disk
  const int commitsBefore = commitsMade();
  const WriteResult result = writeLevelHeader(utf8(file), kEdited, read.file);
  failCommitsWith("");
  EXPECT_EQ(result.outcome, WriteOutcome::CannotWrite);
  EXPECT_EQ(result.error, FileError::NoSpace);
  EXPECT_EQ(commitsMade(), commitsBefore + 1);
  EXPECT_EQ(readBytes(file), before);
}

}  // namespace
