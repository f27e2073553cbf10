# WebAssembly with Emscripten (Debian: emscripten); programs run under node.
# The same as `emcmake cmake`, with the node flags the generated JavaScript needs.
set(ZARVELO_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's folder")

# Emscripten's loader prefers fetch() when node has one, and node's cannot read file:// URLs.
find_program(ZARVELO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZARVELO_NODE};--no-experimental-fetch" CACHE STRING "Runs the built programs")

include(${ZARVELO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
