# Windows: the Win32 layer (platform/win32/), the Win32 file bodies under the INI layer, and the
# portable zip (packaging/windows/: the resources, the menu's rendered icons, the zip and its
# checks). Included by the top-level CMakeLists.txt, which calls these functions where each part
# is built.

# zormi_platform_layer(): zormi_platform, the framework's classes over the port on user32 and gdi32; comdlg32 and
# the common controls are loaded when the first dialog or box needs them, oleacc when a screen reader
# first asks.
function(zormi_platform_layer)
  set(dir ${PROJECT_SOURCE_DIR}/platform/win32)
  set(sources Accessible.cpp Application.cpp ColorDialog.cpp CommonDialogs.cpp ExePath.cpp FontDialog.cpp Form.cpp
    GdiSurface.cpp ImageList.cpp Menus.cpp MessageBox.cpp Win32Graphics.cpp Win32Impl.h)
  list(TRANSFORM sources PREPEND ${dir}/)
  add_library(zormi_platform STATIC ${sources} ${ZORMI_PLATFORM_API_SOURCES})
  target_include_directories(zormi_platform PUBLIC ${dir} ${ZORMI_PLATFORM_API_DIR})
  # UNICODE: every Win32 call takes UTF-16; the program's strings are UTF-8 and are converted at the call.
  target_compile_definitions(zormi_platform PRIVATE UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601)
  target_link_libraries(zormi_platform PUBLIC zormi_platform_base user32 gdi32)
endfunction()

# zormi_platform_rendered_icons(OUT RENDERED RESOURCES): the pixels that the layer takes in place
# of drawings, rendered into RENDERED; OUT names them, relative to RENDERED.
include(${PROJECT_SOURCE_DIR}/packaging/windows/MenuIcons.cmake)
function(zormi_platform_rendered_icons out rendered resources)
  zormi_render_menu_icons(names ${rendered} ${resources})
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# zormi_platform_program(TARGET): the icon, the version and the manifest; terminal-server aware:
# under Remote Desktop, Windows gives it its real folders and INI files instead of per-session
# copies of them.
if(ZORMI_WITH_UI)
  include(${PROJECT_SOURCE_DIR}/packaging/windows/Resources.cmake)
endif()
function(zormi_platform_program target)
  zormi_add_windows_resources(${target})
  target_link_options(${target} PRIVATE -Wl,--tsaware)
endfunction()

# zormi_platform_packaging(): the portable zip and its checks.
function(zormi_platform_packaging)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${CMAKE_BINARY_DIR}/packaging/windows)
endfunction()
