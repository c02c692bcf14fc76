// The settings' payout rates in order: a long run, labelled "slow" in CTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/Report.h"

namespace pachislot::sim {
namespace {

TEST(SettingOrderTest, SettingSixPaysMoreThanSettingOneBeyondTheirIntervals) {
  SimulateOptions options;
  options.settings = {1, 6};
#ifdef PACHISLOT_SIM_SHORT_TESTS
  options.games = 1'000'000;  // the sanitizer build is many times slower
#else
  options.games = 100'000'000;
#endif
  options.seed = 6;
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of one thread.
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const Json report =
      buildReport(standardMachine(), options, BatchRun(standardMachine(), options).run());
  const Json& one = report["runs"][0];
  const Json& six = report["runs"][1];
  // The indices above rely on the runs keeping the order of options.settings, so a mismatch stops
  // the test before rates are compared.
  ASSERT_EQ(one["setting"], 1);
  ASSERT_EQ(six["setting"], 6);
  const double rateOne = one["payout_rate"].get<double>();
  const double rateSix = six["payout_rate"].get<double>();
  const double halfSix =
      (six["payout_ci95"][1].get<double>() - six["payout_ci95"][0].get<double>()) / 2.0;
  EXPECT_GT(rateSix - rateOne, halfSix);
  // Stricter than the check before it: with intervals centred on their rates, disjoint ones need a
  // gap larger than both half-widths together, not just setting 6's.
  EXPECT_GT(six["payout_ci95"][0].get<double>(), one["payout_ci95"][1].get<double>());
}

}  // namespace
}  // namespace pachislot::sim
