// Arbitrary system.reg contents and InstallPath texts through the registry
// file reader, the installation record and the mapping of Windows paths.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gamelocation/InstallRecord.h"
#include "gamelocation/PathMapping.h"
#include "gamelocation/WineRegistry.h"
#include "platform/Process.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

std::filesystem::path gRoot;  // holds the Wine prefix and its drive C

void removeRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(gRoot, ignored);
}

// A small prefix whose drive C holds the game's Levels folder.
void makePrefix() {
  // Every run writes system.reg: a memory file system keeps the runs quick.
  char inMemory[] = "/dev/shm/fuzz_registry.XXXXXX";
  char onDisk[] = "/tmp/fuzz_registry.XXXXXX";
  const char* folder = mkdtemp(inMemory);
  if (folder == nullptr) folder = mkdtemp(onDisk);
  if (folder == nullptr) std::abort();
  gRoot = folder;
  std::atexit(removeRoot);
  makeWinePrefix(gRoot / "prefix");
  std::filesystem::create_directories(gRoot / "prefix" / "drive_c" / "Games" / "Morvane" / "Levels");
  setenv("WINEPREFIX", (gRoot / "prefix").c_str(), 1);
}

void mapLevelsFolder(const std::string& installPath) {
  localPathOf(installPath + "\\Levels", (gRoot / "prefix").string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  makePrefix();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The input as system.reg.
  std::ofstream(gRoot / "prefix" / "system.reg", std::ios::binary | std::ios::trunc) << text;
  // The file reads as its text does.
  const std::string systemReg = (gRoot / "prefix" / "system.reg").string();
  const std::array<std::string_view, 1> keys{"Software\\Skarvel\\Morvane"};
  const std::array<std::string_view, 1> values{"InstallPath"};
  const auto fromFile = readWineRegistry(systemReg, keys, values);
  const auto fromText = parseWineRegistry(text, keys, values);
  if (fromFile.has_value() != fromText.has_value()) std::abort();
  if (fromFile && (fromFile->keys[0].exists != fromText->keys[0].exists ||
                   fromFile->keys[0].values.size() != fromText->keys[0].values.size()))
    std::abort();
  const auto record = readInstallRecord("Software\\Skarvel\\Morvane", "InstallPath");
  // When the value is not text, the program shows the message and carries on.
  if (record && record->value.error == FileError::None) mapLevelsFolder(record->value.text);

  // The input as InstallPath's text.
  mapLevelsFolder(text);
  return 0;
}
