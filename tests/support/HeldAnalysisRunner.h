// An AnalysisRunner that holds the making it is given until the test finishes it, on the test's
// thread; it fails the test when a second making starts before the first is done.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "analysis/AnalysisRunner.h"

namespace pachislot::testing_support {

class HeldAnalysisRunner final : public analysis::AnalysisRunner {
 public:
  void start(std::function<analysis::TableOutcome()> make,
             std::function<void(analysis::TableOutcome)> done) override {
    EXPECT_FALSE(held()) << "a second table started before the first was done";
    m_make = std::move(make);
    m_done = std::move(done);
    ++started;
  }

  bool held() const { return static_cast<bool>(m_make); }
  // Makes the held table and hands its outcome back; false when none is held.
  bool finish() {
    if (!held()) return false;
    auto make = std::exchange(m_make, {});
    auto done = std::exchange(m_done, {});
    done(make());
    return true;
  }

  int started = 0;

 private:
  std::function<analysis::TableOutcome()> m_make;
  std::function<void(analysis::TableOutcome)> m_done;
};

}  // namespace pachislot::testing_support
