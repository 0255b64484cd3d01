# Linux: the Qt 6 Widgets layer (platform/qt/), the POSIX file bodies under the INI layer, and the
# desktop's packaging (packaging/: the install, the icons, the Debian package's tests). Included by
# the top-level CMakeLists.txt, which calls these functions where each part is built.

# zormi_platform_layer(): zormi_platform, the framework's classes over the port on Qt 6 Widgets.
# Qt's SVG image plugin (Debian's libqt6svg6) draws the icons, loaded when the first is drawn; the
# layer does not link the SVG library, so a start-up that draws no SVG does not load it.
function(zormi_platform_layer)
  set(dir ${PROJECT_SOURCE_DIR}/platform/qt)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  set(sources Application.cpp BoxIcons.cpp BoxIcons.h CharacterLocale.cpp CharacterLocale.h ColorDialog.cpp
    DialogPlacement.cpp DialogPlacement.h DialogStyle.cpp DialogStyle.h ExePath.cpp FontDialog.cpp Form.cpp FormAccessible.cpp ImageList.cpp ImageSurface.cpp
    Menus.cpp MessageBox.cpp ModalDialog.cpp ModalDialog.h QtGraphics.cpp QtGraphics.h QtImpl.h SvgImages.cpp
    SvgImages.h Translations.cpp Translations.h)
  list(TRANSFORM sources PREPEND ${dir}/)
  add_library(zormi_platform STATIC ${sources} ${ZORMI_PLATFORM_API_SOURCES})
  set_target_properties(zormi_platform PROPERTIES AUTOMOC ON)
  target_include_directories(zormi_platform PUBLIC ${dir} ${ZORMI_PLATFORM_API_DIR})
  target_link_libraries(zormi_platform PUBLIC zormi_platform_base Qt6::Widgets)

  # Our own texts for what Qt's catalogue leaves in English: each translations/zormi_<lang>.ts,
  # compiled by lrelease into the program's resources at :/translations.
  find_program(ZORMI_LRELEASE NAMES lrelease HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
  if(NOT ZORMI_LRELEASE)
    message(FATAL_ERROR "Qt 6's lrelease not found (Debian: qt6-l10n-tools)")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/qt/translations)
  set(ts_files ${dir}/translations/zormi_ru.ts)
  set(qrc_entries "")
  foreach(ts IN LISTS ts_files)
    get_filename_component(name ${ts} NAME_WE)
    add_custom_command(OUTPUT ${out}/${name}.qm
      COMMAND ${ZORMI_LRELEASE} -silent ${ts} -qm ${out}/${name}.qm
      DEPENDS ${ts} COMMENT "Compiling ${name}.ts" VERBATIM)
    string(APPEND qrc_entries "    <file>${name}.qm</file>\n")
  endforeach()
  # A generated .qrc rather than a resource target: the target form's object library would drag
  # Qt's directory-scoped targets into every directory that links the platform.
  set(qrc ${out}/zormi_translations.qrc)
  file(CONFIGURE OUTPUT ${qrc}
    CONTENT "<RCC>\n  <qresource prefix=\"/translations\">\n${qrc_entries}  </qresource>\n</RCC>\n")
  qt_add_resources(translation_sources ${qrc})
  target_sources(zormi_platform PRIVATE ${translation_sources})
endfunction()

# zormi_platform_rendered_icons(OUT RENDERED RESOURCES): the pixels that the layer takes in place
# of drawings, rendered into RENDERED; OUT names them, relative to RENDERED.
include(${PROJECT_SOURCE_DIR}/packaging/WindowIcon.cmake)
function(zormi_platform_rendered_icons out rendered resources)
  zormi_render_window_icon(names ${rendered} ${resources})
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# zormi_platform_program(TARGET): nothing of Linux's own; the program sits at the build's top.
function(zormi_platform_program target)
endfunction()

# zormi_platform_packaging(): the install and the Debian package's tests.
function(zormi_platform_packaging)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
endfunction()
