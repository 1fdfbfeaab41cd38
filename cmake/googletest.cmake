# GoogleTest: the system's own where it has one (Debian's libgtest-dev on the
# host, MSYS2's or vcpkg's on Windows); otherwise built from its sources
# (Debian's googletest package) with this build's compiler, which is how the
# MinGW cross build gets it.
find_package(GTest QUIET)
if(NOT GTest_FOUND AND NOT TARGET gtest_main)
  set(MIKAZUKI_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, where no installed GoogleTest is found")
  if(NOT EXISTS ${MIKAZUKI_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest: install it (Debian: googletest libgtest-dev; MSYS2: "
                        "mingw-w64-i686-gtest), set MIKAZUKI_GOOGLETEST_SOURCE to its sources, "
                        "or configure with -DMIKAZUKI_TESTS=OFF to build the program alone.")
  endif()
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MIKAZUKI_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
include(GoogleTest)
