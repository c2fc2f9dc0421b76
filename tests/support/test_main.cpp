// The main of every test program: an application object on Qt's offscreen platform, so
// that tests of windows and dialogs run without a display.
#include <gtest/gtest.h>

#include "platform/desktop/main_window.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  desktop::ensure_application();
  return RUN_ALL_TESTS();
}
