// The process's folders on Windows, with names outside ASCII, and Windows
// paths, which on Windows are the local ones.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "gamelocation/PathMapping.h"
#include "platform/Process.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

TEST(ProcessWindows, ExecutableFolderHoldsTheProgram) {
  const std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  const std::string program = folder + "tst_processwindows.exe";
  EXPECT_TRUE(std::filesystem::exists(std::u8string(program.begin(), program.end())));
}

TEST(ProcessWindows, CurrentDirectoryGoesWhereAsked) {
  const TempFolder temp;
  const std::filesystem::path folder = temp / "Levels \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4";
  std::filesystem::create_directory(folder);
  const std::string before = currentDirectory();

  ASSERT_TRUE(setCurrentDirectory(utf8(folder)));
  EXPECT_EQ(currentDirectory(), utf8(folder));
  EXPECT_FALSE(setCurrentDirectory(utf8(temp / "missing")));
  EXPECT_EQ(currentDirectory(), utf8(folder));

  ASSERT_TRUE(setCurrentDirectory(before));
}

// A folder whose path is longer than the system's current directory can be
// is current for the program all the same; the system's current directory
// follows again once the folder is short enough.
TEST(ProcessWindows, CurrentDirectoryOfAnyLength) {
  const TempFolder temp;
  std::filesystem::path deep = temp.path();
  while (utf8(deep).size() < MAX_PATH + 20) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);
  const std::string before = currentDirectory();

  ASSERT_TRUE(setCurrentDirectory(utf8(deep)));
  EXPECT_EQ(currentDirectory(), utf8(deep));
  EXPECT_FALSE(setCurrentDirectory(utf8(deep / "missing")));
  EXPECT_EQ(currentDirectory(), utf8(deep));

  ASSERT_TRUE(setCurrentDirectory(utf8(temp.path())));
  EXPECT_EQ(currentDirectory(), utf8(temp.path()));
  ASSERT_TRUE(setCurrentDirectory(before));
}

TEST(ProcessWindows, WindowsPathsAreLocalPaths) {
  EXPECT_EQ(localPathOf("C:\\Games\\Morvane\\Levels", {}), "C:\\Games\\Morvane\\Levels");
  EXPECT_EQ(localPathOf("\\\\server\\share\\Levels", {}), "\\\\server\\share\\Levels");
  EXPECT_EQ(localPathOf(std::string("C:\\G\0x", 6), {}), std::nullopt);
  EXPECT_EQ(localPathOf("", {}), std::nullopt);
}

TEST(ProcessWindows, DevicesAreNoFiles) {
  const TempFolder temp;
  const std::string file = utf8(temp / "level.hdr");
  writeBytes(temp / "level.hdr", "x");
  struct Case {
    std::string path;
    bool device;
  };
  const Case cases[] = {
      {"\\\\.\\NUL", true},
      {"\\\\.\\pipe\\morvane", true},
      {utf8(temp / "NUL"), true},
      {file, false},
      {"\\\\.\\" + file, false},
      {utf8(temp / "NULL.hdr"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isDevice(c.path), c.device) << c.path;
}
