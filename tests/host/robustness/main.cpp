// The robustness tests run under a wall-clock bound per run: a run that
// neither ends nor asks for input ends the whole program with its case.
#include <gtest/gtest.h>

#include "robustness.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new robustness::HangLimit);
  return RUN_ALL_TESTS();
}
