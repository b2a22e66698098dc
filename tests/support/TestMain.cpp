/*
 * Parses GoogleTest's flags, registers the component types, then runs the tests.
 */
#include <gtest/gtest.h>

#include "support/TestRegistration.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  test::registerTypes();
  return RUN_ALL_TESTS();
}
