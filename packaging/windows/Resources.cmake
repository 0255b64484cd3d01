# zormi_add_windows_resources(target): gives the Windows program its resources: the program icon
# (16, 32, 48 and 256 pixels, rendered from the SVG at build time), the version from the project's
# version, and the application manifest. Included at the top level (cmake/platforms/win32.cmake),
# which enables the resource compiler for every directory; call the function in the same directory
# as the target.
enable_language(RC)

set(ZORMI_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(zormi_add_windows_resources target)
  find_program(ZORMI_RSVG_CONVERT rsvg-convert)
  find_program(ZORMI_ICOTOOL icotool)
  if(NOT ZORMI_RSVG_CONVERT OR NOT ZORMI_ICOTOOL)
    message(FATAL_ERROR "The Windows icon needs rsvg-convert (librsvg2-bin) and icotool (icoutils)")
  endif()

  set(icons ${PROJECT_SOURCE_DIR}/ui/resources/icons)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  # At 16 pixels a downscale of the large picture blurs its one-pixel edges, so that size has a
  # drawing of its own, as in the window's title bar on Linux.
  set(svg16 ${icons}/zormi-16.svg)

  set(pngs)
  set(commands)
  foreach(size 16 32 48 256)
    set(svg ${icons}/zormi.svg)
    if(size EQUAL 16)
      set(svg ${svg16})
    endif()
    set(png ${dir}/zormi-${size}.png)
    list(APPEND commands COMMAND ${ZORMI_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
    list(APPEND pngs ${png})
  endforeach()
  # The small sizes as plain bitmaps, which every Windows reads; 256 as PNG, as Vista and later
  # expect for that size (and it keeps the file small).
  list(POP_BACK pngs png256)
  set(ico ${dir}/zormi.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    ${commands}
    COMMAND ${ZORMI_ICOTOOL} -c -o ${ico} ${pngs} -r ${png256}
    DEPENDS ${icons}/zormi.svg ${svg16}
    COMMENT "Rendering the Windows program icon" VERBATIM)

  # The four-part numbers of VERSIONINFO and of the manifest's assembly identity.
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(ZORMI_VERSION_${part} ${PROJECT_VERSION_${part}})
    if("${ZORMI_VERSION_${part}}" STREQUAL "")
      set(ZORMI_VERSION_${part} 0)
    endif()
  endforeach()
  set(ZORMI_VERSION_QUAD ${ZORMI_VERSION_MAJOR}.${ZORMI_VERSION_MINOR}.${ZORMI_VERSION_PATCH}.${ZORMI_VERSION_TWEAK})
  set(ZORMI_ICON_FILE ${ico})
  set(ZORMI_MANIFEST_FILE ${dir}/zormi.exe.manifest)
  get_target_property(ZORMI_EXE_NAME ${target} OUTPUT_NAME)
  if(NOT ZORMI_EXE_NAME)
    set(ZORMI_EXE_NAME ${target})
  endif()
  configure_file(${ZORMI_WINDOWS_DIR}/zormi.exe.manifest.in ${ZORMI_MANIFEST_FILE} @ONLY)
  configure_file(${ZORMI_WINDOWS_DIR}/zormi.rc.in ${dir}/zormi.rc @ONLY)

  target_sources(${target} PRIVATE ${dir}/zormi.rc ${ico})
  # windres reads the icon and the manifest itself; make a change to either rebuild the resources.
  set_source_files_properties(${dir}/zormi.rc PROPERTIES OBJECT_DEPENDS "${ico};${ZORMI_MANIFEST_FILE}")
endfunction()
