// Windows paths as the system maps them onto its own. The game's installation
// record holds a Windows path; on Linux the game runs under Wine, so the path
// names a folder of the Wine prefix's drives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mhe {

// The local path of a Windows path. On Windows that is the path itself. On
// Linux it is found as Wine finds it:
// - "C:\..." lies in <prefix>/dosdevices/c: (the letter in lower case);
// - "\..." without a drive letter lies on '/', as on Wine's drive Z:;
// - a relative path lies in the current directory;
// - '\' and '/' both separate names; doubled separators count as one, "."
//   is dropped and ".." takes back the name before it (never past the root);
// - a name missing on disk is matched without regard to the case of ASCII
//   letters, else kept as written (the path then names nothing).
// Nothing for network and device paths ("\\server\share", "\\?\..."), text
// holding a NUL, a drive letter when origin is empty, or a Linux path
// of PATH_MAX bytes or more, which the system would refuse. The cost grows
// with the path's length: one look-up on disk per name, and a folder's
// listing read at most once, whatever the path holds.
std::optional<std::string> localPathOf(std::string_view windowsPath, const std::string& origin);

}  // namespace mhe
