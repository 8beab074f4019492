#include "editor/StartFolder.h"

#include <array>
#include <string_view>
#include <utility>

#include "gamelocation/PathMapping.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace mhe {
namespace {

// The game's installation record under HKEY_LOCAL_MACHINE.
constexpr std::string_view kRecordKey = "Software\\Skarvel\\Morvane";
constexpr std::string_view kInstallPath = "InstallPath";
constexpr std::string_view kLevelsFolder = "\\Levels";

struct InstallRecord {
  std::string installPath;           // a Windows path
  std::string origin;                // where the record was read (see RegistryKey::origin)
  std::optional<std::string> error;  // why the value could not be read as text
};

// The record's InstallPath; nothing when no record holds one.
std::optional<InstallRecord> readInstallRecord() {
  const std::array<std::string_view, 1> values{kInstallPath};
  const std::optional<RegistryKey> record = RegistryKey::openLocalMachineReadOnly(kRecordKey, values);
  if (!record || !record->valueExists(kInstallPath)) return std::nullopt;
  RegistryText installPath = record->readString(kInstallPath);
  return InstallRecord{std::move(installPath.text), record->origin(), std::move(installPath.error)};
}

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
  const std::optional<InstallRecord> record = readInstallRecord();
  if (!record) return {ownFolder, std::nullopt};
  if (record->error) return {ownFolder, shownMessage(kUnreadableRecord, *record->error)};
  const std::optional<std::string> levels = levelsFolderOf(record->installPath, record->origin, ownFolder);
  if (levels && canEnterFolder(*levels)) return {*levels, std::nullopt};
  return {ownFolder, std::nullopt};
}

}  // namespace mhe
