# The tests of the Windows build: GoogleTest built from Debian's sources with the same toolchain (a
# prebuilt Linux GoogleTest cannot link into an .exe), and every test run through Wine, in a prefix of
# the build tree's own that a CTest fixture makes and, at the end, stops.
# Sets ZORMI_WITH_TESTS to OFF, with a note, when Wine or the sources are missing.
set(ZORMI_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
find_program(ZORMI_WINE wine)
find_program(ZORMI_WINESERVER wineserver)
if(NOT ZORMI_WINE OR NOT ZORMI_WINESERVER OR NOT EXISTS ${ZORMI_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(STATUS "Wine or GoogleTest's sources not found: the tests are not built (./test.sh installs them)")
  set(ZORMI_WITH_TESTS OFF)
  return()
endif()

set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(${ZORMI_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# A fresh prefix is a few seconds of wineboot; it is made once per build tree and kept. The Mono and
# Gecko installers would ask to download; nothing here needs .NET or HTML.
set(ZORMI_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# Debian's wineserver keeps its socket in a folder it makes in TMPDIR and leaves behind: the build
# tree's own, not /tmp.
set(ZORMI_WINE_TMPDIR ${CMAKE_BINARY_DIR}/wine-tmp)
file(MAKE_DIRECTORY ${ZORMI_WINE_TMPDIR})
# Wine names files on the Unix side in the locale's encoding: with none set (CI's bare environment)
# a Cyrillic folder name cannot be made at all, so the tests run in the always-present C.UTF-8.
set(ZORMI_WINE_ENV WINEPREFIX=${ZORMI_WINEPREFIX} WINEARCH=win64 WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
  TMPDIR=${ZORMI_WINE_TMPDIR}
  LANG=C.UTF-8)
# Every add_test(COMMAND target) of an .exe runs as "cmake -E env ... wine target.exe".
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${ZORMI_WINE_ENV} ${ZORMI_WINE})

# Needed by every test of this build: zormi_add_test adds it.
set(ZORMI_TEST_FIXTURE wine)
