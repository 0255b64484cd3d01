# The tests of the browser build: GoogleTest built from Debian's sources with Emscripten (a prebuilt
# Linux GoogleTest cannot link into WebAssembly); the behaviour table runs in Debian's Chromium
# (tests/web/behaviour.test.js). Sets ZORMI_WITH_TESTS to OFF, with a note, when the sources are missing.
set(ZORMI_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
if(NOT EXISTS ${ZORMI_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(STATUS "GoogleTest's sources not found: the browser's behaviour table is not built (./test.sh installs them)")
  set(ZORMI_WITH_TESTS OFF)
  return()
endif()
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
set(gtest_disable_pthreads ON)
add_subdirectory(${ZORMI_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
