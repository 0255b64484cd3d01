// GoogleTest main for tests that need the windowing layer (on the offscreen platform under CTest):
// the application is set up as the program sets it up.
#include <gtest/gtest.h>

#include "Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // CTest lists the tests without the offscreen platform; listing needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  vcl::Application->Initialize();
  const int code = RUN_ALL_TESTS();
  vcl::Application->Run();  // with no main form: releases the layer at once
  return code;
}
