# Windows x86-64 with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix); programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARVELO_MINGW_PREFIX x86_64-w64-mingw32)

# The posix flavour: std::thread and friends need it.
set(CMAKE_C_COMPILER ${ZARVELO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVELO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVELO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZARVELO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime linked in, so an .exe runs under wine without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(ZARVELO_WINE NAMES wine64 wine)
if(ZARVELO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARVELO_WINE})
endif()
