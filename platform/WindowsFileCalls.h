// The system calls through which HeaderFile reads, writes, flushes and closes
// on Windows, held in pointers so that a test can make one of them fail. The
// program never changes them. Windows only.
#pragma once

#include <windows.h>

namespace mhe {

struct WindowsFileCalls {
  decltype(&::ReadFile) readFile = ::ReadFile;
  decltype(&::WriteFile) writeFile = ::WriteFile;
  decltype(&::FlushFileBuffers) flushFileBuffers = ::FlushFileBuffers;
  decltype(&::CloseHandle) closeHandle = ::CloseHandle;
};

extern WindowsFileCalls windowsFileCalls;

}  // namespace mhe
