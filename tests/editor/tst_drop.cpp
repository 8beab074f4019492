// Which dropped item a drop opens: the first local file, passing over
// folders, devices and items that are no local file (given as empty paths).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/Drop.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(Drop, OpensTheFirstLocalFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  writeBytes(folder / "a.hdr", "a");
  writeBytes(folder / "b.hdr", "b");
  const std::string sub = utf8(folder / "sub");
  const std::string a = utf8(folder / "a.hdr");
  const std::string b = utf8(folder / "b.hdr");
  // A dropped name that names nothing (gone since) is opened, and told.
  const std::string gone = utf8(folder / "gone.hdr");
  // A device, by its own name and, on Windows, by a name the system takes
  // as a device in any folder.
#ifdef _WIN32
  const std::string device = "\\\\.\\NUL";
  const std::string deviceInFolder = utf8(folder / "NUL");
#else
  const std::string device = "/dev/null";
  const std::string deviceInFolder = "/dev/urandom";  // one the web build's file system has too
#endif

  struct Row {
    std::vector<std::string> dropped;
    std::optional<std::string> opened;
  };
  const Row rows[] = {
      {{a, b}, a},
      {{b, a}, b},
      {{sub, b}, b},
      {{"", a}, a},
      {{gone}, gone},
      {{device, a}, a},
      {{deviceInFolder, b}, b},
      {{device}, std::nullopt},
      {{sub}, std::nullopt},
      {{"", sub}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(mhe::droppedFileToOpen(row.dropped), row.opened);
}

}  // namespace
