// The process's current directory, the executable's own folder and the last
// name of a path. Paths are UTF-8 on Windows and the file system's bytes on
// Linux.
#pragma once

#include <string>
#include <vector>

namespace mhe {

// Makes the folder the current directory; false when that fails.
bool setCurrentDirectory(const std::string& folder);

// True when setCurrentDirectory(folder) would succeed now: folder names a
// folder, or a link to one, that this process may enter.
bool canEnterFolder(const std::string& folder);

// True when path names a folder, or a link to one.
bool isFolder(const std::string& path);

// The current directory; empty when it cannot be learned.
std::string currentDirectory();

// The executable's folder, up to and including its last separator; empty
// when it cannot be learned.
std::string executableFolder();

// The last name of a path: what follows its last folder separator ('/', and
// on Windows '\' too), "level.hdr" for ".../Levels/level.hdr".
std::string fileNameOf(const std::string& path);

// The program's arguments after its own name, in UTF-8 on Windows (where
// argv is in the ANSI code page) and as the system gave them on Linux.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

}  // namespace mhe
