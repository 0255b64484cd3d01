# Cross-builds the 32-bit Windows program with Debian's mingw-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# The project itself asks for C++20; this file names only the compilers and where their libraries are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZORMI_MINGW_TRIPLET i686-w64-mingw32)

# The -posix compilers, because the -win32 ones lack std::thread and std::mutex (GoogleTest wants them).
set(CMAKE_C_COMPILER ${ZORMI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORMI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORMI_MINGW_TRIPLET}-windres)

# Everything from the compiler's run time linked in (libgcc, libstdc++, winpthread), so an .exe
# needs no DLL beside it, only Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and packages only from the mingw tree: a find_package must never pick up the host's
# Linux builds of GoogleTest or Qt. Programs (wine, the generators' tools) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZORMI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
