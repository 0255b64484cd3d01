// GoogleTest main for tests that speak only the components' interface: the windowing layer is set
// up through the application object, as the program does.
#include <gtest/gtest.h>

#include "Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // CTest lists the tests with no display; listing needs none.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  vcl::Application->Initialize();
  const int code = RUN_ALL_TESTS();
  // With no main form, Run only releases the windowing layer, before the static objects go.
  vcl::Application->Run();
  return code;
}
