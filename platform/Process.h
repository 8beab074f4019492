// The process's current directory, the executable's own folder and the last
// name of a path. Paths are UTF-8 on Windows and the file system's bytes on
// Linux.
#pragma once

#include <string>
#include <vector>

namespace mhe {

// Makes the folder the current directory; false when that fails. On Windows
// a folder the system cannot make current (its path is MAX_PATH long or
// longer) is current for the program all the same: currentDirectory() gives
// it, while the system's current directory stays where it was.
bool setCurrentDirectory(const std::string& folder);

// True when setCurrentDirectory(folder) would succeed now: folder names a
// folder, or a link to one, that this process may enter.
bool canEnterFolder(const std::string& folder);

// True when path names a folder, or a link to one.
bool isFolder(const std::string& path);

// True when path names a device rather than a file: on Windows a name in the
// device namespace (\\.\NUL, \\.\COM1), or one the system takes as a device
// in any folder (NUL, CON); on Linux a character or block device (/dev/null).
bool isDevice(const std::string& path);

// The current directory, as setCurrentDirectory made it; empty when it
// cannot be learned.
std::string currentDirectory();

// The executable's folder, up to and including its last separator; empty
// when it cannot be learned.
std::string executableFolder();

// The last name of a path: what follows its last folder separator ('/', and
// on Windows '\' too), "level.hdr" for ".../Levels/level.hdr".
std::string fileNameOf(const std::string& path);

// The folder of a path, up to and including its last separator: ".../Levels/"
// for ".../Levels/level.hdr"; empty for a bare name.
inline std::string folderOf(const std::string& path) { return path.substr(0, path.size() - fileNameOf(path).size()); }

// The program's arguments after its own name, in UTF-8 on Windows (where
// argv is in the ANSI code page) and as the system gave them on Linux.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

}  // namespace mhe
