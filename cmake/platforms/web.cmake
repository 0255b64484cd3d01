# The browser: the layer on Emscripten and the page (platform/web/: the C++ side and the page's
# script in parts, joined into one), the page's storage under the INI layer, and the site
# (packaging/web/: laid out in build-web/site/ with the program, its icons and the service worker).
# Included by the top-level CMakeLists.txt, which calls these functions where each part is built.

set(ZORMI_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# zormi_platform_layer(): zormi_platform, the framework's classes over the port on Emscripten, with the page's
# script linked into zormi.js (--pre-js), so that the page loads one script.
function(zormi_platform_layer)
  set(dir ${PROJECT_SOURCE_DIR}/platform/web)
  set(sources Application.cpp ColorDialog.cpp ExePath.cpp FontDialog.cpp Form.cpp Menus.cpp MessageBox.cpp
    Modal.cpp PageData.cpp PageSurface.cpp WebImpl.h)
  list(TRANSFORM sources PREPEND ${dir}/)
  add_library(zormi_platform STATIC ${sources} ${ZORMI_PLATFORM_API_SOURCES})
  target_include_directories(zormi_platform PUBLIC ${dir} ${ZORMI_PLATFORM_API_DIR})
  target_link_libraries(zormi_platform PUBLIC zormi_platform_base)

  # The page's script, one closure in parts by concern, in this order.
  set(page_parts start canvas menu boxes run)
  list(TRANSFORM page_parts PREPEND ${dir}/page/)
  list(TRANSFORM page_parts APPEND .js)
  string(REPLACE ";" "|" page_list "${page_parts}")
  set(page ${CMAKE_CURRENT_BINARY_DIR}/web/page.js)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${page} -DPARTS=${page_list} -P ${dir}/JoinPage.cmake
    DEPENDS ${page_parts} ${dir}/JoinPage.cmake
    COMMENT "Joining the page's script" VERBATIM)
  add_custom_target(zormi_page DEPENDS ${page})
  add_dependencies(zormi_platform zormi_page)
  # Asyncify lets a modal box, dialog or menu wait for the page's answer inside the handler that shows
  # it (the browser cannot block); its stack holds the waiting frames, a handler and a box inside it.
  # Asyncify would make nearly every function able to wait (any call that may throw passes through
  # the page), which makes the module larger and its first run slower; asyncify-never-waits.txt names
  # the parts that never reach a box, a dialog or a menu (the standard library's containers and
  # strings, the form description's reader, the INI layer, the drawing), which are left
  # as they are. A function named there must never show one, nor call what does.
  # No eval, no file system, no Node.js support: a page and nothing else. The page calls main itself
  # (INVOKE_RUN=0): Emscripten's own call ends main with an exit that unwinds by a thrown exception
  # (about a millisecond before the first frame), though the runtime lives on.
  target_link_options(zormi_platform INTERFACE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=32768 -sASYNCIFY_REMOVE=@${dir}/asyncify-never-waits.txt
    -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
    -sINITIAL_MEMORY=4194304 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=262144
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sINCOMING_MODULE_JS_API=print,printErr,preRun,postRun,instantiateWasm
    --pre-js ${page})
  set_property(TARGET zormi_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS ${page}
    ${dir}/asyncify-never-waits.txt)
endfunction()

# zormi_platform_rendered_icons(OUT RENDERED RESOURCES): none; the page draws the drawings.
function(zormi_platform_rendered_icons out rendered resources)
  set(${out} "" PARENT_SCOPE)
endfunction()

# zormi_platform_program(TARGET): zormi.js and zormi.wasm, made where the site is laid out.
function(zormi_platform_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZORMI_SITE_DIR} OUTPUT_NAME zormi
    SUFFIX .js)
endfunction()

# zormi_platform_packaging(): the site around the program.
function(zormi_platform_packaging)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/web ${CMAKE_BINARY_DIR}/packaging/web)
endfunction()
