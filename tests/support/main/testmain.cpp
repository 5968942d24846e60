// The main of the test programs: the model classes are registered as in every program's main.
#include <gtest/gtest.h>

#include "model/modelclasses.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  albumist::RegisterModelClasses();
  return RUN_ALL_TESTS();
}
