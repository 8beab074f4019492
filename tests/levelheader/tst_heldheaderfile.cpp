// A header file held open from the read of its fields to the write of new
// ones, as morvane-hdr set holds it, while other programs change the file in
// between. Built for Linux and Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levelheader/HeaderFileIO.h"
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

}  // namespace
