#include "editor/StartFolder.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/PathMapping.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace mhe {
namespace {

// The game's installation record under HKEY_LOCAL_MACHINE.
constexpr std::string_view kRecordKey = "Software\\Skarvel\\Morvane";
constexpr std::string_view kInstallPath = "InstallPath";
constexpr std::string_view kLevelsFolder = "\\Levels";

// Makes a Windows path read from the record the current directory. A path
// that cannot be mapped or made current changes nothing.
void enterWindowsFolder(const std::string& windowsPath, const RegistryKey& record) {
  if (const std::optional<std::string> folder = localPathOf(windowsPath, record.origin())) setCurrentDirectory(*folder);
}

}  // namespace

std::optional<std::string> chooseStartFolder() {
  setCurrentDirectory(executableFolder());  // a failure is ignored

  const std::array<std::string_view, 1> values{kInstallPath};
  const std::optional<RegistryKey> record = RegistryKey::openLocalMachineReadOnly(kRecordKey, values);
  if (!record || !record->valueExists(kInstallPath)) return std::nullopt;

  const RegistryText installPath = record->readString(kInstallPath);
  if (installPath.error) return installPath.error;
  // "\Levels" goes on unchanged, whatever the text ends with.
  enterWindowsFolder(installPath.text + std::string(kLevelsFolder), *record);
  return std::nullopt;
}

}  // namespace mhe
