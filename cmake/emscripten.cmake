# Building the web page with Debian's emscripten package: the format and the
# editor core compiled to WebAssembly, the tests run under Node:
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake

# CTest, and add_custom_command() commands naming a target, run the .js under
# Node. Node's own fetch() refuses the file path of the .wasm, so it is
# turned off and the output reads the file instead.
find_program(MHE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MHE_NODE} --no-experimental-fetch)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# em++ runs a JavaScript optimiser when it links, which needs the acorn
# module; with a node of another origin than Debian's it is found only here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
