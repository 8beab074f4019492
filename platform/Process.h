// The process's current directory and the executable's own folder. Paths are
// UTF-8 on Windows and the file system's bytes on Linux.
#pragma once

#include <string>
#include <vector>

namespace mhe {

// Makes the folder the current directory; false when that fails.
bool setCurrentDirectory(const std::string& folder);

// The current directory; empty when it cannot be learned.
std::string currentDirectory();

// The executable's folder, up to and including its last separator; empty
// when it cannot be learned.
std::string executableFolder();

// The program's arguments after its own name, in UTF-8 on Windows (where
// argv is in the ANSI code page) and as the system gave them on Linux.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

}  // namespace mhe
