// Test entry point: every test starts from a process whose engine state is reset
// by its fixture; the statistics file goes to a temporary folder.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
