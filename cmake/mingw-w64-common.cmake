# What both Windows toolchain files share: Debian's mingw-w64 compilers for ZORMI_MINGW_TRIPLET,
# which the including file sets with CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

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
