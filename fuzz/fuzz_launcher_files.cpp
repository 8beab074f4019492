// Arbitrary text through the readers of the game launchers' files: Steam's
// library folders, a Lutris game file and a Heroic game settings file. None
// may crash, hang or read outside the text.
#include <cstdint>
#include <string_view>

#include "gamelocation/LauncherFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  mhe::forEachSteamLibraryPath(text, [](const std::string&) {});
  mhe::lutrisPrefix(text);
  mhe::heroicWinePrefixes(text);
  return 0;
}
