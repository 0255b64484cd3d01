# zormi_render_menu_icons(OUT RENDERED RESOURCES): Windows draws no SVG, so the menu's icons (every
# drawing in RESOURCES/icons/) are rendered into RENDERED at the image list's 20 x 20 and at the 30
# and 40 of a menu at 144 and 192 dpi (Wine's, when set so), as straight RGBA pixels
# ("icons/font.svg@20x20.rgba", as the layer looks them up); other sizes are stretched from these.
# OUT names the files, relative to RENDERED. Call it in the directory of the target that takes them.
function(zormi_render_menu_icons out rendered resources)
  find_program(ZORMI_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(ZORMI_MAGICK NAMES magick convert-im6.q16 convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  file(GLOB svgs CONFIGURE_DEPENDS RELATIVE ${resources} ${resources}/icons/*.svg)
  set(names)
  foreach(svg IN LISTS svgs)
    foreach(size 20 30 40)
      set(name ${svg}@${size}x${size}.rgba)
      get_filename_component(dir ${rendered}/${name} DIRECTORY)
      add_custom_command(OUTPUT ${rendered}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ZORMI_RSVG_CONVERT} -w ${size} -h ${size} -o ${rendered}/${name}.png ${resources}/${svg}
        COMMAND ${ZORMI_MAGICK} ${rendered}/${name}.png -depth 8 rgba:${rendered}/${name}
        DEPENDS ${resources}/${svg}
        COMMENT "Rendering ${svg} as ${name}" VERBATIM)
      list(APPEND names ${name})
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
