# Cross-compiles the Windows program with Debian's MinGW-w64 for 32-bit Windows.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
# Only the compilers and where to look for the target's files: the program's
# flags (static runtime, release options) are the project's own
# (cmake/mingw_program.cmake), the same with or without this file.
# The POSIX thread model compilers are used: the win32 model has no std::mutex,
# and GoogleTest does not build without it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# add_test runs the MinGW-built test programs under Wine, in the prefix the test
# names (WINEPREFIX), which decides its own Windows: no WINEARCH of the caller's.
set(CMAKE_CROSSCOMPILING_EMULATOR env -u WINEARCH WINEDEBUG=-all wine)
