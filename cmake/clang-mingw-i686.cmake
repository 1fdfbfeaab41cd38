# Cross-compiles the Windows program with Debian's clang for 32-bit Windows,
# with the MinGW-w64 headers and libraries of Debian's MinGW GCC, linked by lld
# (GNU ld's MinGW script placed the constructor list at an odd address after
# clang's code: the exe crashed in its start-up code):
#   cmake -S . -B build-clang -DCMAKE_TOOLCHAIN_FILE=cmake/clang-mingw-i686.cmake -DMIKAZUKI_TESTS=OFF
# The program alone (its tests are GCC's). GCC's win32 thread model libstdc++:
# the program has one thread, and the POSIX model's needs winpthreads linked
# after it, which clang's driver does not do.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_TRIPLE})
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

file(GLOB mingw_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${MINGW_TRIPLE}/*-win32)
list(SORT mingw_gcc_dirs)
list(POP_BACK mingw_gcc_dirs mingw_gcc_dir)
if(NOT mingw_gcc_dir)
  message(FATAL_ERROR "no /usr/lib/gcc/${MINGW_TRIPLE}/*-win32 (Debian's g++-mingw-w64-i686-win32)")
endif()
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${mingw_gcc_dir}/include/c++ -isystem ${mingw_gcc_dir}/include/c++/${MINGW_TRIPLE}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${mingw_gcc_dir}")

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
