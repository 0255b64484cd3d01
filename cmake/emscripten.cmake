# Toolchain file for the browser build (platform/web): Emscripten's own, found beside the emcc on
# PATH (Debian: /usr/share/emscripten). Use: cmake -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
find_program(ZORMI_EMCC emcc REQUIRED)
get_filename_component(ZORMI_EMCC_REAL "${ZORMI_EMCC}" REALPATH)
get_filename_component(ZORMI_EMSCRIPTEN_ROOT "${ZORMI_EMCC_REAL}" DIRECTORY)
if(NOT EXISTS "${ZORMI_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "No Emscripten toolchain beside ${ZORMI_EMCC_REAL} (Debian: apt-get install emscripten)")
endif()
set(EMSCRIPTEN_ROOT_PATH "${ZORMI_EMSCRIPTEN_ROOT}")
include("${ZORMI_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
# The program's handlers raise and catch errors: C++ exceptions on, in every part.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
