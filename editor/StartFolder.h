// The folder the first Open starts in: the game's Levels folder when the
// game's installation record names one that exists, else the executable's
// own. The rule only reads; the front-end makes the folder current, once,
// when its window is made.
#pragma once

#include <optional>
#include <string>

#include "editor/Messages.h"

namespace mhe {

struct StartFolder {
  std::string folder;
  // The box to show when the record holds the folder in a value that cannot
  // be read as text; start-up goes on in the executable's folder.
  std::optional<ShownMessage> message;
};

// The record is InstallPath of the game's key (see readInstallRecord): on
// Linux the one in the first Wine prefix whose record holds it, searched in
// the order of mhe::winePrefixes(); on Windows the registry's. The folder is the record's path with "\Levels" added,
// mapped by levelsFolderOf, when it can be made current; else the executable's.
StartFolder chooseStartFolder();

// The local path of the Levels folder below installPath, a Windows path read
// from the record of the Wine prefix at origin: "\Levels" goes on unchanged,
// whatever the path ends with, and a relative path lies in ownFolder, the
// executable's. Nothing when the path names no local folder (see
// localPathOf). Whether the folder exists is not asked.
std::optional<std::string> levelsFolderOf(const std::string& installPath, const std::string& origin,
                                          const std::string& ownFolder);

}  // namespace mhe
