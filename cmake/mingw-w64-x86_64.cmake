# Cross-compiling the Windows program on Debian with mingw-w64 (x86-64, posix
# threads), running what it builds under Wine:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross toolchain only; programs (the
# build's own tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime and winpthreads go into each .exe, which then needs only
# DLLs that Windows ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A release .exe carries no symbols: less than half the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# CTest, and add_test() commands naming a target, run the .exe through Wine.
find_program(MINGW_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MINGW_WINE})
