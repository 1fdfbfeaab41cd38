# Flags of every MinGW build of the program, with or without a toolchain file
# (Debian's cross compilers, MSYS2's GCC on Windows): the same self-contained,
# small and reproducible exe from each.

# A build that names no type is a release: that is what users run.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# The runtime goes into every exe, so that it needs no DLL beyond the system's.
add_link_options(-static -static-libgcc -static-libstdc++)

# Release: small code, unused sections dropped, symbols stripped. These replace
# the platform's own -O3. No -fdata-sections: with it MinGW stores zero-filled
# tables (the 40 KB table of captured windows) in the file instead of in
# uninitialised space.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG -ffunction-sections")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG -ffunction-sections")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Wl,--gc-sections -s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE "-Wl,--gc-sections -s")

# The same source gives the same bytes: no link time stamp in the PE headers,
# and no build folder in anything the compiler writes.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
