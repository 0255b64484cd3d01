# Cross-builds the 32-bit Windows program with Debian's mingw-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# The project itself asks for C++20; these files name only the compilers and where their libraries are.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZORMI_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
