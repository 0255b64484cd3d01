# zormi_render_window_icon(OUT RENDERED RESOURCES): the window icon as pixels for the Qt layer
# (it looks up "icons/zormi.svg@16x16.argb"), so that the start-up draws no SVG; rendered into
# RENDERED by render-icon (this folder) from the drawings in RESOURCES, the 16-pixel one from the
# drawing made for that size. The sizes are the ones the layer asks for (platform/qt/SvgImages.cpp).
# OUT names the files, relative to RENDERED. Call it in the directory of the target that takes them.
function(zormi_render_window_icon out rendered resources)
  set(svg icons/zormi.svg)
  set(names)
  foreach(size 16 32 48 64)
    set(source ${svg})
    if(size EQUAL 16)
      set(source icons/zormi-16.svg)
    endif()
    set(name ${svg}@${size}x${size}.argb)
    get_filename_component(dir ${rendered}/${name} DIRECTORY)
    add_custom_command(OUTPUT ${rendered}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND render-icon ${resources}/${source} ${size} ${rendered}/${name}
      DEPENDS ${resources}/${source} render-icon
      COMMENT "Rendering ${source} as ${name}" VERBATIM)
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
