# Cross-builds the 64-bit Windows program with Debian's mingw-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The project itself asks for C++20; these files name only the compilers and where their libraries are.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZORMI_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
