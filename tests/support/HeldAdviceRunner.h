// An AdviceRunner that holds the making it is given until the test finishes it, on the test's
// thread; it fails the test when a second making starts before the first is done.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "advice/DayAdvice.h"

namespace pachislot::testing_support {

class HeldAdviceRunner final : public advice::AdviceRunner {
 public:
  void start(std::function<advice::AdviceMade()> make,
             std::function<void(advice::AdviceMade)> done) override {
    EXPECT_FALSE(held()) << "a second making started before the first was done";
    m_make = std::move(make);
    m_done = std::move(done);
    ++started;
  }

  bool held() const { return static_cast<bool>(m_make); }
  // Makes the held advice and hands it back; false when none is held.
  bool finish() {
    if (!held()) return false;
    auto make = std::exchange(m_make, {});
    auto done = std::exchange(m_done, {});
    done(make());
    return true;
  }

  int started = 0;

 private:
  std::function<advice::AdviceMade()> m_make;
  std::function<void(advice::AdviceMade)> m_done;
};

}  // namespace pachislot::testing_support
