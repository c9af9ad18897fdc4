# Cross build for 64-bit Windows with MinGW-w64 (on Debian:
# g++-mingw-w64-x86-64-posix). The programs built run here under wine (on
# Debian: wine and wine64) through wine-run, so that the tests can run them as
# Windows would.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)  # GoogleTest enables C too
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)

# Headers and libraries from the MinGW-w64 tree only; build tools from here.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine finds none of MinGW-w64's own DLLs, so every program built here, the
# test drivers too, carries its C++ runtime; each build gets a wine prefix
# of its own, which the tests make first (tests/CMakeLists.txt).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ANTRIAN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run" "${ANTRIAN_WINE_PREFIX}")
