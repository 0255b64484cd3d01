# Tests of the popup menu, the image list and the two dialogs, against the real form description.
zormi_add_qt_test(platform_qt_component_tests menus_test.cpp dialogs_test.cpp LIBS zormi_platform zormi_ui_resources Qt6::Test)
target_compile_definitions(platform_qt_component_tests PRIVATE ZORMI_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME ImageList.RendersAtTheScreensPixelRatio.Scaled
  COMMAND platform_qt_component_tests --gtest_filter=ImageList.RendersAtTheScreensPixelRatio)
set_tests_properties(ImageList.RendersAtTheScreensPixelRatio.Scaled
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
