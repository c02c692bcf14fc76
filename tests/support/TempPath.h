// A path in the tests' temporary folder that no other test process uses: the name is prefixed
// with the process id, so that suites run at the same time (two checkouts, ctest -j) never write
// over each other's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace pachislot::testing_support {

inline std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "pachislot_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace pachislot::testing_support
