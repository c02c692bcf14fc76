// The signature of the whole machine: fixed-seed batch runs at every setting whose medals bet and
// paid and Big and Reg counts are pinned exactly. Whatever changes what the machine draws,
// judges, pays or counts, or how the main window plays it, moves them.
//
// A commit that moves them says why in its message. To re-pin a run, play it with the program
// and copy medals_in, medals_out, big_count and reg_count of each setting from its document:
//   pachislot-sim --setting all --games 2000000 --seed 14 --json
//   pachislot-sim --setting all --games 1000000 --stop-rate 80 --hazushi 21 --seed 14 --json
// and likewise with --games 200000 and 100000 for the short runs. A failing run also shows
// each setting's figures as they came out, as rows of the tables below.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/Gain.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {
namespace {

constexpr std::uint64_t kSignatureSeed = 14;

struct Figures {
  std::int64_t medalsIn = 0;   // medals bet
  std::int64_t medalsOut = 0;  // medals paid
  std::int64_t bigCount = 0;
  std::int64_t regCount = 0;

  bool operator==(const Figures&) const = default;
};

struct PinnedRun {
  const char* name;    // of the test case
  std::int64_t games;  // counted games per setting
  int stopRate;
  std::optional<int> hazushi;
  std::array<Figures, kSettingCount> figures;  // settings 1..6; payout rate in the comment
};

// The designed play (every stop hits) and a player who stops well only four times in five and
// lets the last bonus-in of a Big pass, which puts the percent and its carry into the figures.
const PinnedRun kFullRuns[] = {
    {"DesignedPlay",
     2'000'000,
     100,
     std::nullopt,
     {{
         {5618227, 5412589, 6745, 4076},  // 96.340 %
         {5641763, 5604564, 7039, 4618},  // 99.341 %
         {5661095, 5772981, 7228, 5129},  // 101.976 %
         {5698953, 6037573, 7826, 5228},  // 105.942 %
         {5714956, 6230609, 8208, 5127},  // 109.023 %
         {5739691, 6494673, 8423, 6083},  // 113.154 %
     }}},
    {"StopRate80Hazushi21",
     1'000'000,
     80,
     21,
     {{
         {2992092, 2693396, 3414, 2046},  // 90.017 %
         {3004850, 2770884, 3508, 2309},  // 92.214 %
         {3019057, 2861308, 3610, 2552},  // 94.775 %
         {3041599, 2970094, 3844, 2582},  // 97.649 %
         {3060037, 3086152, 4043, 2533},  // 100.853 %
         {3083624, 3248026, 4209, 3006},  // 105.331 %
     }}},
};

// The same two at a tenth of the games, for the sanitizer build, which plays many times slower.
// The optimised build checks them as well, so they are re-pinned along with the full runs.
const PinnedRun kShortRuns[] = {
    {"DesignedPlayShort",
     200'000,
     100,
     std::nullopt,
     {{
         {561157, 534609, 666, 396},  // 95.269 %
         {562974, 545418, 674, 439},  // 96.882 %
         {564040, 563264, 690, 526},  // 99.862 %
         {569056, 602141, 765, 573},  // 105.814 %
         {572123, 627058, 828, 523},  // 109.602 %
         {575668, 658620, 856, 630},  // 114.410 %
     }}},
    {"StopRate80Hazushi21Short",
     100'000,
     80,
     21,
     {{
         {298010, 259874, 332, 173},  // 87.203 %
         {299906, 271508, 349, 208},  // 90.531 %
         {301244, 283650, 355, 261},  // 94.160 %
         {301351, 284504, 356, 269},  // 94.410 %
         {306167, 310975, 406, 270},  // 101.570 %
         {308981, 328078, 423, 311},  // 106.181 %
     }}},
};

// Each run with one thread and with several: the blocks, and so the figures, do not depend on
// the thread count.
struct SignatureCase {
  const PinnedRun* run;
  int threads;
};

std::vector<SignatureCase> casesToCheck() {
  std::vector<const PinnedRun*> runs;
#ifndef PACHISLOT_SIM_SHORT_TESTS
  for (const PinnedRun& run : kFullRuns) runs.push_back(&run);
#endif
  for (const PinnedRun& run : kShortRuns) runs.push_back(&run);
  std::vector<SignatureCase> cases;
  for (const PinnedRun* run : runs) {
    for (int threads : {1, 4}) cases.push_back({run, threads});
  }
  return cases;
}

// A failure shows the figures as a row of the table.
void PrintTo(const Figures& f, std::ostream* os) {
  *os << "{" << f.medalsIn << ", " << f.medalsOut << ", " << f.bigCount << ", " << f.regCount
      << "}";
}

void PrintTo(const SignatureCase& c, std::ostream* os) {
  *os << c.run->name << ", threads " << c.threads;
}

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, AFixedSeedRunGivesThePinnedFiguresAtEverySetting) {
  const PinnedRun& pinned = *GetParam().run;
  SimulateOptions options;
  options.settings = {1, 2, 3, 4, 5, 6};
  options.games = pinned.games;
  options.style.stopRate = pinned.stopRate;
  options.style.hazushi = pinned.hazushi;
  options.seed = kSignatureSeed;
  options.threads = GetParam().threads;
  const std::vector<SettingResult> results = BatchRun(standardMachine(), options).run();
  ASSERT_EQ(results.size(), static_cast<std::size_t>(kSettingCount));
  for (std::size_t i = 0; i < results.size(); ++i) {
    const SettingResult& result = results[i];
    ASSERT_EQ(result.setting, static_cast<int>(i) + 1);
    ASSERT_EQ(result.games.games, pinned.games);
    const Figures seen{result.games.medalsIn, result.games.medalsOut, result.games.bigCount,
                       result.games.regCount};
    EXPECT_EQ(seen, pinned.figures[i]) << "setting " << result.setting;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SignatureTest, ::testing::ValuesIn(casesToCheck()),
                         [](const ::testing::TestParamInfo<SignatureCase>& param) {
                           const int threads = param.param.threads;
                           return std::string(param.param.run->name) +
                                  (threads == 1 ? std::string("_OneThread")
                                                : "_" + std::to_string(threads) + "Threads");
                         });

}  // namespace
}  // namespace pachislot::sim
