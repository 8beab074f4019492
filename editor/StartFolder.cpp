#include "editor/StartFolder.h"

#include <string_view>

#include "gamelocation/InstallRecord.h"
#include "gamelocation/PathMapping.h"
#include "platform/Process.h"

namespace mhe {
namespace {

// The game's installation record under HKEY_LOCAL_MACHINE.
constexpr std::string_view kRecordKey = "Software\\Skarvel\\Morvane";
constexpr std::string_view kInstallPath = "InstallPath";
constexpr std::string_view kLevelsFolder = "\\Levels";

// Neither "C:..." nor "\..." nor "/...".
bool isRelative(std::string_view windowsPath) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const bool driveLetter = windowsPath.size() >= 2 && isLetter(windowsPath[0]) && windowsPath[1] == ':';
  return !driveLetter && !windowsPath.starts_with('\\') && !windowsPath.starts_with('/');
}

}  // namespace

std::optional<std::string> levelsFolderOf(const std::string& installPath, const std::string& origin,
                                          const std::string& ownFolder) {
  std::string levels = installPath + std::string(kLevelsFolder);
  if (isRelative(levels)) levels.insert(0, ownFolder);
  return localPathOf(levels, origin);
}

StartFolder chooseStartFolder() {
  const std::string ownFolder = executableFolder();
  const std::optional<InstallRecord> record = readInstallRecord(kRecordKey, kInstallPath);
  if (!record) return {ownFolder, std::nullopt};
  if (record->value.error != FileError::None)
    return {ownFolder, shownMessage(kUnreadableRecord, reasonText(record->value.error, kInstallPath))};
  const std::optional<std::string> levels = levelsFolderOf(record->value.text, record->origin, ownFolder);
  if (levels && canEnterFolder(*levels)) return {*levels, std::nullopt};
  return {ownFolder, std::nullopt};
}

}  // namespace mhe
