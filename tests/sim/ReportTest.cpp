// The report's figures from hand-built results, worked out by hand: the daily balance's spread
// and the chi-square of the roles drawn in each machine state. Only the report carries these,
// so the tests read its document.
#include "sim/Report.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/GameTally.h"

namespace pachislot::sim {
namespace {

SettingResult daysWithBalances(const std::vector<double>& balances) {
  SettingResult result;
  result.setting = 1;
  result.daysAsked = static_cast<std::int64_t>(balances.size());
  result.dayGames = 6000;
  result.dayPlan = BlockPlan::forSessions(result.daysAsked);
  result.dayBalances = balances;
  return result;
}

TEST(ReportTest, TheDailyBalanceSpreadIsTheSampleStandardDeviation) {
  struct Case {
    const char* name;
    std::vector<double> balances;
    double mean;
    std::optional<double> sd;
  };
  const Case cases[] = {
      // Squares about the mean 2 000 000 on one degree of freedom: sqrt(2) * 1000, where
      // dividing by the two days would give 1000.
      {"two days", {-1000.0, 1000.0}, 0.0, 1414.2135623730951},
      // 90 000 + 0 + 90 000 on two degrees of freedom.
      {"three days", {-100.0, 200.0, 500.0}, 200.0, 300.0},
      {"three days in another order", {500.0, -100.0, 200.0}, 200.0, 300.0},
      {"four equal days", {700.0, 700.0, 700.0, 700.0}, 700.0, 0.0},
      {"one day has no spread", {-3000.0}, -3000.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json report =
        buildReport(standardMachine(), SimOptions{}, {daysWithBalances(c.balances)});
    const Json& days = report["runs"][0]["days"];
    EXPECT_DOUBLE_EQ(days["balance_mean"].get<double>(), c.mean);
    if (c.sd) {
      ASSERT_TRUE(days["balance_sd"].is_number());
      EXPECT_NEAR(days["balance_sd"].get<double>(), *c.sd, 1e-9);
    } else {
      EXPECT_TRUE(days["balance_sd"].is_null());
    }
  }
}

// Draws on no role, then per role in chain order: the machine's counts out of 16384 at setting
// 1, so each state's chi-square is 0 but for the JAC game's, which is 100 draws off each way.
constexpr std::array<std::array<std::int64_t, kDrawKinds>, kStateCount> kDrawsAtSetting1{{
    {12069, 55, 33, 68, 1778, 136, 2245, 0, 0},
    {10925, 55, 33, 69, 1926, 1131, 2245, 0, 0},
    {3652, 0, 0, 1600, 6100, 32, 0, 5000, 0},
    {1637 - 100, 0, 0, 0, 0, 0, 0, 0, 14747 + 100},
}};

TEST(ReportTest, EachStateIsTestedOnOneDegreeOfFreedomFewerThanTheRolesItCanDraw) {
  SettingResult result;
  result.setting = 1;
  result.games.draws = kDrawsAtSetting1;
  const Json report = buildReport(standardMachine(), SimOptions{}, {result});
  const Json& roles = report["runs"][0]["roles"];
  const double jacChi = 100.0 * 100.0 / 14747.0 + 100.0 * 100.0 / 1637.0;  // 6.7868

  struct Case {
    const char* name;
    int df;
    double critical99;  // textbook chi-square quantiles
    double chi;
  };
  // Low and high: seven outcomes (７７７, ＢＡＲ, プラム, ベル, チェリー, replay, none); the Big
  // small-role game five (プラム, ベル, チェリー, bonus-in, none); the JAC game two.
  const Case cases[] = {
      {"low", 6, 16.811894, 0.0},
      {"high", 6, 16.811894, 0.0},
      {"big_game", 4, 13.276704, 0.0},
      {"jac_game", 1, 6.634897, jacChi},
  };
  ASSERT_EQ(roles["states"].size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Json& state = roles["states"][i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(state["name"], c.name);
    EXPECT_EQ(state["df"].get<int>(), c.df);
    EXPECT_NEAR(state["critical_99"].get<double>(), c.critical99, 1e-4);
    EXPECT_NEAR(state["chi_square"].get<double>(), c.chi, 1e-9);
  }
  // On one degree of freedom the tail is erfc(sqrt(x / 2)). The JAC game's draws fail at 99 %;
  // on two degrees of freedom (critical value 9.210) they would pass.
  const Json& jac = roles["states"][3];
  EXPECT_NEAR(jac["p_value"].get<double>(), std::erfc(std::sqrt(jacChi / 2.0)), 1e-7);
  EXPECT_GT(jac["chi_square"].get<double>(), jac["critical_99"].get<double>());

  EXPECT_EQ(roles["df"].get<int>(), 17);
  EXPECT_NEAR(roles["critical_99"].get<double>(), 33.408664, 1e-4);
  EXPECT_NEAR(roles["chi_square"].get<double>(), jacChi, 1e-9);
}

}  // namespace
}  // namespace pachislot::sim
