# The window's drawing on Qt's offscreen platform: run with QT_QPA_PLATFORM=offscreen.
if(NOT TARGET zormi_ui)
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp)
target_link_libraries(bench_ui PRIVATE zormi_ui benchmark::benchmark)
