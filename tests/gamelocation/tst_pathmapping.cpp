// Windows paths mapped to Linux paths as Wine maps them in a Wine prefix, and
// the current directory.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gamelocation/PathMapping.h"
#include "platform/Process.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

std::string mapped(const std::string& windowsPath, const std::string& prefix) {
  return localPathOf(windowsPath, prefix).value_or("nothing");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string toWindows(std::string path) { return replaced(std::move(path), "/", "\\"); }

std::string repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t n = 0; n < times; ++n) all += text;
  return all;
}

// Makes the folder current while it lives, then puts the earlier one back.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace

TEST(PathMapping, MapsPath) {
  struct Case {
    const char* name;
    std::string windowsPath;
    std::string expected;  // <C> is dosdevices/c:, <root> the prefix's folder, <cwd> the current directory
  };
  const std::vector<Case> cases = {
      {"as on disk", "C:\\Games\\Morvane\\Levels", "<C>/Games/Morvane/Levels"},
      {"other case", "c:\\GAMES\\morvane\\lEVELS", "<C>/Games/Morvane/Levels"},
      {"doubled separators", "C:\\Games\\\\Morvane\\\\\\Levels", "<C>/Games/Morvane/Levels"},
      {"trailing separator", "C:\\Games\\", "<C>/Games"},
      {"forward slashes", "C:/Games/Morvane", "<C>/Games/Morvane"},
      {"dot and dot-dot", "C:\\Games\\.\\Other\\..\\Morvane", "<C>/Games/Morvane"},
      {"dot-dot stops at the root", "C:\\..\\..\\Games", "<C>/Games"},
      {"a link back to its folder, in other cases", "C:\\LOOP\\loop\\Loop\\games\\MORVANE",
       "<C>/Loop/Loop/Loop/Games/Morvane"},
      {"missing name kept as written", "C:\\Games\\MISSING\\levels", "<C>/Games/MISSING/levels"},
      {"drive alone", "C:", "<C>"},
      {"drive without separator", "c:games", "<C>/Games"},
      {"other drive", "D:\\Games", "<prefix>/dosdevices/d:/Games"},
      {"no drive", "<root>\\DRIVE_C\\games", "<root>/drive_c/Games"},
      {"relative", "Games\\morvane", "<cwd>/Games/Morvane"},
      {"relative, up first", "..\\drive_c\\games", "<cwd>/Games"},
      {"network path", "\\\\server\\share\\Levels", "nothing"},
      {"device path", "\\\\?\\C:\\Games", "nothing"},
      {"empty", "", "nothing"},
      {"NUL", std::string("C:\\Games\0\\x", 11), "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempWinePrefix prefix;
    prefix.makeFolder("Games/Morvane/Levels");
    prefix.makeFolder("Games/Other");
    std::filesystem::create_directory_symlink(".", prefix.driveC() + "/Loop");
    const std::string folder = prefix.prefix();
    const std::string driveC = std::filesystem::canonical(prefix.driveC()).string();
    const std::string root = std::filesystem::canonical(folder).string();
    const std::string windowsPath = replaced(c.windowsPath, "<root>", toWindows(root));
    std::string expected = replaced(c.expected, "<C>", folder + "/dosdevices/c:");
    expected = replaced(replaced(replaced(expected, "<prefix>", folder), "<root>", root), "<cwd>", driveC);
    const CurrentFolder current(driveC);
    EXPECT_EQ(mapped(windowsPath, folder), expected);
  }
}

// "\Levels" names Levels at the root; this test does not write to the root,
// so it does not know in which case that folder exists there, if at all.
TEST(PathMapping, PathWithoutDriveLiesOnRoot) {
  std::string levels = mapped("\\Levels", "/prefix");
  for (char& c : levels) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(levels, "/levels");
  EXPECT_EQ(mapped("\\", "/prefix"), "/");
  EXPECT_EQ(mapped("C:\\Games", ""), "nothing");  // a drive with no prefix to hold it
}

// The system takes paths shorter than PATH_MAX bytes; a longer Linux path
// names nothing, whatever text it comes from. Tidying comes first: a long
// text may still name a short path.
TEST(PathMapping, PathTooLongForTheSystemNamesNothing) {
  TempWinePrefix prefix;
  prefix.makeFolder("Games");
  const std::string folder = prefix.prefix();
  const std::string driveC = folder + "/dosdevices/c:";
  // Names of one letter (and one of two, for an odd count) taking `bytes`
  // bytes with their separators.
  const auto names = [](std::size_t bytes) {
    std::string path;
    for (; bytes > 3; bytes -= 2) path += "\\x";
    return path + "\\" + std::string(bytes - 1, 'x');
  };
  const std::size_t room = PATH_MAX - 1 - driveC.size();
  EXPECT_EQ(mapped("C:" + names(room), folder), driveC + replaced(names(room), "\\", "/"));
  EXPECT_EQ(mapped("C:" + names(room + 1), folder), "nothing");
  EXPECT_EQ(mapped("C:" + repeated("\\x", 524288), folder), "nothing");  // 1 MB of names
  EXPECT_EQ(mapped("C:" + repeated("\\x\\..", 209715) + "\\games", folder), driveC + "/Games");
}

TEST(PathMapping, ChangesCurrentDirectory) {
  EXPECT_EQ(executableFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
  TempFolder dir;
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  const CurrentFolder saved(std::filesystem::current_path());
  EXPECT_TRUE(setCurrentDirectory(folder));
  EXPECT_EQ(currentDirectory(), folder);
  EXPECT_FALSE(setCurrentDirectory(folder + "/missing"));
  EXPECT_FALSE(setCurrentDirectory(std::string("/\0tmp", 5)));
  EXPECT_EQ(currentDirectory(), folder);
}
