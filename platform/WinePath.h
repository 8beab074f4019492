// Windows paths as Wine maps them onto Linux paths, and the process's current
// directory. The game runs under Wine, so its paths name folders of the Wine
// prefix's drives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Linux path of a Windows path, as Wine finds it in the prefix in the
// folder `prefix`:
// - "C:\..." lies in <prefix>/dosdevices/c: (the letter in lower case);
// - "\..." without a drive letter lies on '/', as on Wine's drive Z:;
// - a relative path lies in the current directory;
// - '\' and '/' both separate names; doubled separators count as one, "."
//   is dropped and ".." takes back the name before it (never past the root);
// - a name missing on disk is matched without regard to the case of ASCII
//   letters, else kept as written (the path then names nothing).
// Nothing for network and device paths ("\\server\share", "\\?\...") and text
// holding a NUL.
std::optional<std::string> unixPathOf(std::string_view windowsPath, const std::string& prefix);

// Makes the folder the current directory; false when that fails.
bool setCurrentDirectory(const std::string& folder);

// The current directory; empty when it cannot be learned.
std::string currentDirectory();

// The executable's folder, up to and including the last '/'; empty when it
// cannot be learned.
std::string executableFolder();

}  // namespace platform
