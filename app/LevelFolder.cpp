#include "app/LevelFolder.h"

#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/WinePath.h"
#include "platform/WinePrefixes.h"

namespace {

// The game's installation record under HKEY_LOCAL_MACHINE.
constexpr std::string_view kRecordKey = "Software\\Skarvel\\Morvane";
constexpr std::string_view kInstallPath = "InstallPath";
constexpr std::string_view kLevelsFolder = "\\Levels";

// Makes a Windows path of the prefix the current directory. A path that
// cannot be mapped or made current changes nothing.
void enterWindowsFolder(const std::string& prefix, const std::string& windowsPath) {
  if (const std::optional<std::string> folder = platform::unixPathOf(windowsPath, prefix)) {
    platform::setCurrentDirectory(*folder);
  }
}

}  // namespace

std::optional<std::string> chooseStartFolder() {
  platform::setCurrentDirectory(platform::executableFolder());  // a failure is ignored

  const std::vector<std::string> prefixes = mhe::winePrefixes(mhe::processEnvironment());
  const std::optional<mhe::FoundKey> record = mhe::findLocalMachineValue(prefixes, kRecordKey, kInstallPath);
  if (!record) return std::nullopt;

  std::string installPath;
  try {
    installPath = record->key.readString(kInstallPath);
  } catch (const platform::RegistryError& error) {
    return error.what();
  }
  // "\Levels" goes on unchanged, whatever the text ends with.
  enterWindowsFolder(record->prefix, installPath + std::string(kLevelsFolder));
  return std::nullopt;
}
