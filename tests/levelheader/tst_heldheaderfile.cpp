// A header file held open from the read of its fields to the write of new
// ones, as morvane-hdr set holds it, while other programs change the file in
// between. Built for Linux and Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levelheader/HeaderFileIO.h"
#include "platform/Folder.h"
#include "tests/support/FileChanges.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

// The file written is the file that was read, and it is written only over
// the bytes that were read and only while its path still leads to it: a
// change in place in between is seen, and a file put at the path in between
// is left alone; nothing is written. On Windows nobody else gets at the file
// while it is held.
TEST(HeldHeaderFile, WritesOnlyOverWhatWasRead) {
  const TempFolder folder;
  const std::filesystem::path file = folder / "level.hdr";
  const std::string loaded = headerFixture(616);
  for (const FileChange& change : kFileChanges) {
    SCOPED_TRACE(change.what);
    writeBytes(file, loaded);
    HeldHeaderFile held(utf8(file), HeldHeaderFile::Access::ReadWrite, [](std::uint64_t) { return false; });
    ASSERT_EQ(held.read().outcome, ReadOutcome::Read);
    EXPECT_EQ(held.read().header.mapTexture, 35);

    const bool made = change.make(file, folder / "spare.hdr");
#ifdef _WIN32
    EXPECT_EQ(made, &change == &kFileChanges[0]);
    const SaveOutcome expected = SaveOutcome::Writes;
#else
    EXPECT_TRUE(made);
    const SaveOutcome expected = change.save;
#endif
    // On Windows the held file cannot be read from outside; it is as loaded.
    const std::string changed = readBytes(file).value_or(loaded);
    const WriteResult written = held.write(kEditedFields);

    switch (expected) {
      case SaveOutcome::Writes:
        EXPECT_EQ(written.outcome, WriteOutcome::Written);
        EXPECT_EQ(readBytes(file), afterSave(changed, kEditedFields));
        break;
      case SaveOutcome::Refuses:
        EXPECT_EQ(written.outcome, WriteOutcome::Changed);
        EXPECT_EQ(readBytes(file), changed);
        break;
    }
  }
}

// Between the read and the write the caller may decide not to write, or copy
// the file through the held handle: the file stays open and locked, and
// nothing is written unless asked.
TEST(HeldHeaderFile, CallerStepBetweenReadAndWrite) {
  const TempFolder folder;
  const std::filesystem::path file = folder / "level.hdr";
  const std::string loaded = headerFixture(616);
  writeBytes(file, loaded);
  {
    HeldHeaderFile held(utf8(file), HeldHeaderFile::Access::ReadWrite, [](std::uint64_t) { return false; });
    ASSERT_EQ(held.read().outcome, ReadOutcome::Read);
    // Another save is kept out meanwhile.
    EXPECT_EQ(writeLevelHeader(utf8(file), kEditedFields, held.read().file).outcome, WriteOutcome::CannotOpen);
  }
  EXPECT_EQ(readBytes(file), loaded);

  HeldHeaderFile held(utf8(file), HeldHeaderFile::Access::ReadWrite, [](std::uint64_t) { return false; });
  std::vector<std::byte> copy(loaded.size());
  ASSERT_TRUE(held.readAt(0, copy));
  writeBytes(folder / "level.hdr.bak", std::string(reinterpret_cast<const char*>(copy.data()), copy.size()));
  EXPECT_EQ(held.write(kEditedFields).outcome, WriteOutcome::Written);
  EXPECT_EQ(readBytes(folder / "level.hdr.bak"), loaded);
  EXPECT_EQ(readBytes(file), afterSave(loaded, kEditedFields));
}

// A file found by listing its folder reads as any other. On Linux the
// listing gives its identity, and the file is opened without a look at it
// first; a listing whose identity is not the file's (as an overlay file
// system may number an entry) still reads the file, looked at again, with
// the file's own identity.
TEST(SurveyLevelHeader, AFileFoundByListingItsFolder) {
  const TempFolder folder;
  const std::string path = utf8(folder / "level.hdr");
  writeBytes(folder / "level.hdr", headerFixture(616));
  const ReadResult given = surveyLevelHeader(path);
  ASSERT_EQ(given.outcome, ReadOutcome::Read);

  FileError error = FileError::None;
  const std::optional<std::vector<FolderEntry>> entries = listFolder(utf8(folder.path()), error);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1u);
  const std::optional<FileIdentity> listed = entries->front().regularFile;
#ifdef _WIN32
  EXPECT_FALSE(listed.has_value());
  const FileIdentity identity = given.file.identity;
#else
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(*listed, given.file.identity);
  const FileIdentity identity = *listed;
#endif
  for (const FileIdentity& listedAs : {identity, FileIdentity{identity.volume, identity.index + 1}}) {
    const ReadResult read = surveyLevelHeader(path, listedAs);
    ASSERT_EQ(read.outcome, ReadOutcome::Read);
    EXPECT_EQ(read.header, given.header);
    EXPECT_EQ(read.file.identity, given.file.identity);
    EXPECT_EQ(read.file.bytes, given.file.bytes);
  }
}

}  // namespace
