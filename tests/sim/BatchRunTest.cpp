#include "sim/BatchRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "runtime/Random.h"
#include "sim/Report.h"
#include "sim/SessionPlayer.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

// Options for a run over two settings. 95,000 games make sessions of 30,000, 30,000, 30,000 and
// 5,000, so a short last session is played too, and the days go in sessions of their own. The
// options are returned by value, so a test that needs other settings changes its own copy.
SimulateOptions smallRun(std::uint64_t seed, int threads) {
  SimulateOptions options;
  options.settings = {1, 6};
  options.games = 95'000;  // four sessions, the last one of 5000 games
  options.days = 3;
  options.dayGames = 2000;
  options.seed = seed;
  options.threads = threads;
  return options;
}

std::string reportWithoutThreads(const SimulateOptions& options) {
  Json report = buildReport(standardMachine(), options, BatchRun(standardMachine(), options).run());
  // The thread count is itself in the report and would make the texts differ. What remains is
  // compared as dumped text, so a change in one digit of one figure shows.
  report.erase("threads");
  return report.dump();
}

TEST(BatchRunTest, ASeedGivesTheSameReportWithAnyNumberOfThreads) {
  const std::string one = reportWithoutThreads(smallRun(7, 1));
  // Shows first that a run repeats at all; only then does the comparison with three threads say
  // something about the sharing of work.
  EXPECT_EQ(one, reportWithoutThreads(smallRun(7, 1)));
  EXPECT_EQ(one, reportWithoutThreads(smallRun(7, 3)));
}

TEST(BatchRunTest, DifferentSeedsGiveDifferentFigures) {
  const Json a = buildReport(standardMachine(), smallRun(7, 2),
                             BatchRun(standardMachine(), smallRun(7, 2)).run());
  const Json b = buildReport(standardMachine(), smallRun(8, 2),
                             BatchRun(standardMachine(), smallRun(8, 2)).run());
  EXPECT_NE(a["runs"][0]["medals_out"], b["runs"][0]["medals_out"]);
  EXPECT_NE(a["runs"][1]["days"]["balance_mean"], b["runs"][1]["days"]["balance_mean"]);
}

TEST(BatchRunTest, PlaysExactlyTheCountedGamesAskedForInSessionsOfAtMost30000) {
  const SimulateOptions options = smallRun(3, 2);
  const std::vector<SettingResult> results = BatchRun(standardMachine(), options).run();
  ASSERT_EQ(results.size(), 2u);
  for (const SettingResult& result : results) {
    EXPECT_EQ(result.games.games, 95'000);
    EXPECT_EQ(result.games.sessions, 4);
    EXPECT_EQ(result.gamePlan.blocks, 4);
    EXPECT_EQ(result.days.games, 3 * 2000);
    EXPECT_EQ(result.days.sessions, 3);
    EXPECT_EQ(result.dayBalances.days(), 3);
    EXPECT_GT(result.games.medalsIn, 2 * 95'000);  // 3 a game but for replays, and bonus games
  }
  EXPECT_EQ(results[0].setting, 1);
  EXPECT_EQ(results[1].setting, 6);
}

// The progress display's total is every counted game the run plays, each day its whole length,
// and the games it counts as done reach that total exactly.
TEST(BatchRunTest, TheTotalForTheProgressIsEveryCountedGameOfTheRun) {
  const SimulateOptions options = smallRun(4, 3);
  const BatchRun run(standardMachine(), options);
  // In numbers, 2 * (95,000 + 6,000) = 202,000.
  EXPECT_EQ(run.totalGames(), 2 * (95'000 + 3 * 2000));
  std::atomic<std::int64_t> done{0};
  std::int64_t played = 0;
  for (const SettingResult& result : run.run(&done))
    played += result.games.games + result.days.games;
  // Three counts have to meet: the total given before the run, the sum over the results and the
  // progress counter.
  EXPECT_EQ(played, run.totalGames());
  EXPECT_EQ(done.load(), run.totalGames());
}

TEST(BatchRunTest, BlocksCoverEverySessionOnceAndStayFewerThanTheCap) {
  for (std::int64_t sessions : {1, 31, 32, 1024, 1025, 33334}) {
    const BlockPlan plan = BlockPlan::forSessions(sessions);
    EXPECT_EQ(plan.blocks, std::min<std::int64_t>(sessions, kMaxBlocks));
    EXPECT_EQ(plan.firstSession(0), 0);
    // firstSession accepts the block count itself, as the end of the last block, so that block b
    // is the range from firstSession(b) up to but not including firstSession(b + 1).
    EXPECT_EQ(plan.firstSession(plan.blocks), sessions);
    for (int b = 0; b < plan.blocks; ++b) {
      // Strictly greater, so no block is empty. With both ends pinned above, rising starts also
      // mean that no session is left out or played twice.
      EXPECT_GT(plan.firstSession(b + 1), plan.firstSession(b)) << sessions << " block " << b;
    }
  }
}

// No two blocks of a run share a stream, whatever their setting and kind (drawn days, at no
// setting, take setting 1's numbers): a PCG stream number keeps 63 bits, and the numbers differ
// there.
TEST(BatchRunTest, EveryBlockOfEverySettingAndKindHasAStreamOfItsOwn) {
  std::set<std::uint64_t> streams;
  for (int setting = 1; setting <= kSettingCount; ++setting) {
    for (const BlockKind kind : {BlockKind::Games, BlockKind::Days, BlockKind::DrawnDays}) {
      for (int block = 0; block < kMaxBlocks; ++block) {
        const std::uint64_t stream = blockStream(setting, kind, block);
        // From 2^63 on the top bit would be set, which a 63-bit stream number loses, and two
        // different numbers could then select one stream.
        EXPECT_LT(stream, std::uint64_t{1} << 63);
        streams.insert(stream);
      }
    }
  }
  EXPECT_EQ(streams.size(), static_cast<std::size_t>(kSettingCount * 3 * kMaxBlocks));
  // Setting 1 keeps the streams it played before the settings had their own.
  EXPECT_EQ(blockStream(1, BlockKind::Games, 7), 7u);
  // For setting 1 the kind sits above the block number: days start at 2^40, so block 7 has
  // 1,099,511,627,783.
  EXPECT_EQ(blockStream(1, BlockKind::Days, 7), (std::uint64_t{1} << 40) + 7);
}

// One session's block of games and one day at two settings: each plays its own setting's stream
// for its kind, which no other block plays.
TEST(BatchRunTest, EachBlockPlaysTheStreamOfItsSettingAndKind) {
  SimulateOptions options;
  options.settings = {2, 5};
  // 1,500 games fit in one session, hence one block, number 0. The single day has the same length,
  // so it differs from the block of games by its stream and not by its size.
  options.games = 1500;
  options.days = 1;
  options.dayGames = 1500;
  options.seed = 77;
  options.threads = 2;
  const std::vector<SettingResult> results = BatchRun(standardMachine(), options).run();
  // Replays one session outside the batch and returns its medalsIn. It seeds its own generator
  // with the run's seed and the stream handed in, so the checks below can ask for the right stream
  // or deliberately for a wrong one.
  const auto played = [&options](int setting, std::uint64_t stream, bool day) {
    SessionSetup setup;
    setup.setting = setting;
    setup.keepDay = day;
    UniformRandom random;
    random.seed(options.seed, stream);
    GameTally tally;
    SessionPlayer(standardMachine(), setup).play(1500, random, tally);
    return tally.medalsIn;
  };
  for (const SettingResult& result : results) {
    SCOPED_TRACE(result.setting);
    const int other = result.setting == 2 ? 5 : 2;
    EXPECT_EQ(result.games.medalsIn,
              played(result.setting, blockStream(result.setting, BlockKind::Games, 0), false));
    EXPECT_EQ(result.days.medalsIn,
              played(result.setting, blockStream(result.setting, BlockKind::Days, 0), true));
    // Games and day alike but for their streams: the same stream would give the same figures.
    EXPECT_NE(result.games.medalsIn, result.days.medalsIn);
    // The setting played stays the same and only the stream is the other setting's, so a
    // difference here shows that the stream matters.
    EXPECT_NE(result.games.medalsIn,
              played(result.setting, blockStream(other, BlockKind::Games, 0), false));
    EXPECT_NE(result.days.medalsIn,
              played(result.setting, blockStream(other, BlockKind::Days, 0), true));
  }
}

// A setting's figures do not depend on the settings run beside it, nor on their order.
TEST(BatchRunTest, ASettingGivesTheSameFiguresAloneAsBesideOthers) {
  SimulateOptions alone = smallRun(21, 2);
  alone.settings = {4};
  SimulateOptions beside = smallRun(21, 2);
  beside.settings = {6, 4, 1};
  const SettingResult one = BatchRun(standardMachine(), alone).run().front();
  // Results come in the order of options.settings, so index 1 is setting 4; the ASSERT below
  // checks this before figures are compared.
  const SettingResult among = BatchRun(standardMachine(), beside).run()[1];
  ASSERT_EQ(among.setting, 4);
  EXPECT_EQ(one.games.medalsOut, among.games.medalsOut);
  EXPECT_EQ(one.days.medalsOut, among.days.medalsOut);
  EXPECT_EQ(one.games.draws, among.games.draws);
}

TEST(BatchRunTest, ASecondMachineIsPlayedAndReportedWithItsOwnRoles) {
  // The machine without its cherry, and its plum known as スイカ: seven roles.
  MachineDescription other = standardMachine();
  // Roles are removed and renamed by index, so this stops the test if the order of the standard
  // machine's roles has changed.
  ASSERT_EQ(other.roles[4].pattern, "チェリー");
  other.roles.erase(other.roles.begin() + 4);
  other.roles[2].pattern = "スイカ";
  SimulateOptions options;
  options.settings = {1};
  options.games = 30'000;
  options.seed = 5;
  const std::vector<SettingResult> results = BatchRun(other, options).run();
  const Json report = buildReport(other, options, results);
  const Json& low = report["runs"][0]["roles"]["states"][0];
  const std::vector<std::string> names = {
      "BIG：７７７(15)",       "REG：ＢＡＲ(10)",           "子役：スイカ(10)",  "子役：ベル(8)",
      "リプレイ：リプレイ(0)", "ボーナスイン：リプレイ(4)", "Jac：リプレイ(15)", "none"};
  ASSERT_EQ(low["roles"].size(), names.size());
  // The chain has seven links but the report has eight entries, the last being `none`. `role` is a
  // plain pointer walking along while `chain` keeps ownership of the links; it is null by the
  // eighth pass, so `none` is checked for its name and draws but not against a link.
  const std::unique_ptr<Gain> chain = other.buildRoleChain();
  const Gain* role = chain.get();
  std::int64_t draws = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Json& entry = low["roles"][i];
    EXPECT_EQ(entry["role"], names[i]);
    if (role != nullptr) {
      EXPECT_EQ(entry["count"], role->count(0, 0));
      role = role->m_pNext.get();
    }
    draws += entry["draws"].get<std::int64_t>();
  }
  EXPECT_EQ(draws, low["draws"].get<std::int64_t>());
  // Without the cherry the low state draws no role 136 counts more often.
  EXPECT_EQ(low["roles"][7]["count"], 12069 + 136);
  EXPECT_GT(low["draws"].get<std::int64_t>(), 0);
  // In every state a role is drawn exactly when it has counts there.
  for (const Json& state : report["runs"][0]["roles"]["states"]) {
    for (const Json& entry : state["roles"]) {
      // Checked in both directions: a role with counts that was not drawn fails, and so does a
      // draw of a role that has none.
      EXPECT_EQ(entry["draws"].get<std::int64_t>() > 0, entry["count"].get<int>() > 0)
          << state["name"] << " " << entry["role"];
    }
  }
}

TEST(BatchRunTest, AMachineWithMoreRolesThanTheTallyCountsIsRefused) {
  MachineDescription crowded = standardMachine();
  RoleDescription rare;
  rare.odds[0].fill(16384.0);  // one count in the low state
  rare.pattern = "ブランク";
  crowded.roles.resize(kDrawKinds, rare);  // one more than the tally has columns for
  // Built outside EXPECT_THROW, so the refusal is expected from play and not from the constructor.
  const SessionPlayer player(crowded, SessionSetup{});
  UniformRandom stream;
  stream.seed(1, 0);
  GameTally tally;
  EXPECT_THROW(player.play(10, stream, tally), std::runtime_error);
}

// `name` becomes the last part of the test's name, so it has to be unique in the list and made of
// letters, digits or underscores.
struct LedgerCase {
  const char* name;
  SessionSetup setup;
};

class SessionLedgerTest : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(SessionLedgerTest, EverySessionBalancesItsMedalsAndStopsAtItsLimit) {
  // One player, stream and tally serve all four sessions: the player is const, while the stream
  // moves on and the tally keeps adding up.
  const SessionPlayer player(standardMachine(), GetParam().setup);
  UniformRandom stream;
  stream.seed(11, 0);
  GameTally tally;
  std::int64_t previousIn = -1;
  for (int session = 0; session < 4; ++session) {
    const int limit = 1500 + 1000 * session;
    const SessionEnd end = player.play(limit, stream, tally);
    EXPECT_EQ(end.games, limit);
    EXPECT_TRUE(end.ledgerBalances)
        << "lots " << end.lots << " paid " << end.medalsOut << " bet " << end.medalsIn << " held "
        << end.held << " credit " << end.credit;
    EXPECT_TRUE(end.recordsAgree);
    EXPECT_GT(end.medalsIn, 2 * end.games);
    EXPECT_NE(end.medalsIn, previousIn);  // the stream goes on from session to session
    previousIn = end.medalsIn;
    // The main window's balance: the medals in hand at the rate, in whole 100 yen, less the
    // money spent.
    const double rate = std::stod(GetParam().setup.exchangeRate);
    ASSERT_TRUE(end.balance.has_value());
    // The division is floored before multiplying, so medals short of a full 100 yen count for
    // nothing, and a lot costs 1,000 yen. With 500 medals in hand at rate 7 and 2 lots, 500 / 7 =
    // 71.4 gives 71 * 100 - 2 * 1,000 = 5,100.
    EXPECT_DOUBLE_EQ(*end.balance,
                     std::floor(static_cast<double>(end.held + end.credit) / rate) * 100.0 -
                         1000.0 * static_cast<double>(end.lots));
  }
  EXPECT_EQ(tally.sessions, 4);
  EXPECT_EQ(tally.ledgerBreaks, 0);
  EXPECT_EQ(tally.recordBreaks, 0);
}

INSTANTIATE_TEST_SUITE_P(Setups, SessionLedgerTest,
                         ::testing::Values(LedgerCase{"Default", {1, 100, std::nullopt, "7"}},
                                           LedgerCase{"PoorStops", {3, 40, std::nullopt, "7"}},
                                           LedgerCase{"Hazushi", {6, 100, 21, "5"}},
                                           LedgerCase{"HazushiBeyondTheBig", {4, 90, 40, "10"}},
                                           LedgerCase{"HalfRate", {5, 100, std::nullopt, "7.5"}}),
                         [](const ::testing::TestParamInfo<LedgerCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(SessionDayTest, ADayKeptByTheSessionHasTheWindowsCountsAndNoneIsKeptOtherwise) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    SessionSetup setup{4, 90, 21, "7"};
    setup.keepDay = keep;
    const SessionPlayer player(standardMachine(), setup);
    UniformRandom stream;
    stream.seed(23, 0);
    GameTally tally;
    const SessionEnd end = player.play(3000, stream, tally);
    ASSERT_EQ(end.day.has_value(), keep);
    if (!keep) continue;
    EXPECT_EQ(end.day->games, end.games);
    EXPECT_EQ(end.day->bigs, end.bigCount);
    EXPECT_EQ(end.day->regs, end.regCount);
    EXPECT_EQ(end.day->medalsBet, end.medalsIn);
    EXPECT_EQ(end.day->medalsPaid, end.medalsOut);
    // These two are not compared with a figure of SessionEnd, so the test only asks that they were
    // counted at all.
    EXPECT_GT(end.day->bigGames, 0);
    EXPECT_GT(end.day->bigBells, 0);
  }
}

// A balance is whole lots of 100 yen for the medals held plus the money in hand less the money at
// start, so many days share few balances: the run keeps a count per balance, not every day's.
TEST(BatchRunTest, TheDaysBalancesAreKeptAsCountsOfTheirFewValues) {
  SimulateOptions options;
  options.settings = {1};
  options.games = 0;
  options.days = 2000;
  options.dayGames = 100;
  options.threads = 4;
  const SettingResult result = BatchRun(standardMachine(), options).run().front();
  const BalanceTally& balances = result.dayBalances;
  // A day may end without a balance; it is counted apart and is missing from the tally, so the two
  // must add up to 2,000.
  EXPECT_EQ(balances.days() + result.daysWithoutBalance, 2000);
  EXPECT_LT(balances.distinctBalances(), 200u);
  // fmod keeps the sign of its first argument: a balance of -300 gives -0.0, which compares equal
  // to 0.0.
  EXPECT_EQ(std::fmod(balances.min(), 100.0), 0.0);
  EXPECT_EQ(std::fmod(balances.max(), 100.0), 0.0);
}

TEST(BatchRunTest, TheLedgerOfEveryRunBalances) {
  SimulateOptions options = smallRun(5, 4);
  options.settings = {1, 2, 3, 4, 5, 6};
  options.style.stopRate = 70;
  options.style.hazushi = 25;
  for (const SettingResult& result : BatchRun(standardMachine(), options).run()) {
    EXPECT_EQ(result.games.ledgerBreaks, 0) << "setting " << result.setting;
    EXPECT_EQ(result.games.recordBreaks, 0) << "setting " << result.setting;
    EXPECT_EQ(result.days.ledgerBreaks, 0) << "setting " << result.setting;
    EXPECT_EQ(result.days.recordBreaks, 0) << "setting " << result.setting;
  }
}

TEST(BatchRunTest, RoleFrequenciesPerStatePassTheirChiSquare) {
  SimulateOptions options;
  options.settings = {1, 6};
#ifdef PACHISLOT_SIM_SHORT_TESTS
  options.games = 300'000;
#else
  options.games = 3'000'000;
#endif
  options.seed = 2024;
  options.threads = 4;
  const Json report =
      buildReport(standardMachine(), options, BatchRun(standardMachine(), options).run());
  // Every state's chi-square and each setting's over all states, judged together at 1 % (Holm:
  // the sum over the states is correlated with each of them).
  std::vector<std::string> names;
  std::vector<double> pValues;
  for (const Json& run : report["runs"]) {
    const Json& roles = run["roles"];
    const std::string setting = "setting " + std::to_string(run["setting"].get<int>());
    EXPECT_EQ(roles["impossible_draws"], 0);
    for (const Json& state : roles["states"]) {
      ASSERT_FALSE(state["chi_square"].is_null()) << state["name"];
      EXPECT_GT(state["draws"].get<std::int64_t>(), 1000) << state["name"];
      names.push_back(setting + " state " + state["name"].get<std::string>());
      pValues.push_back(state["p_value"].get<double>());
    }
    names.push_back(setting + " all states");
    pValues.push_back(roles["p_value"].get<double>());
  }
  EXPECT_EQ(pValues.size(), 10u);
  const std::vector<bool> rejected = holmRejected(pValues, 0.01);
  for (std::size_t i = 0; i < pValues.size(); ++i) {
    EXPECT_FALSE(rejected[i]) << names[i] << ": p " << pValues[i] << " of " << pValues.size()
                              << " judged together";
  }
}

TEST(BatchRunTest, TheReportHoldsTheFiguresOfEveryRun) {
  const SimulateOptions options = smallRun(9, 2);
  const Json report =
      buildReport(standardMachine(), options, BatchRun(standardMachine(), options).run());
  ASSERT_EQ(report["runs"].size(), 2u);
  for (const Json& run : report["runs"]) {
    for (const char* key : {"setting", "games", "medals_in", "medals_out", "payout_rate",
                            "payout_ci95", "big_count", "reg_count", "big_rate", "reg_rate",
                            "big_medals_avg", "reg_medals_avg", "roles", "days"}) {
      EXPECT_TRUE(run.contains(key)) << key;
    }
    const double rate = run["payout_rate"].get<double>();
    EXPECT_DOUBLE_EQ(rate, run["medals_out"].get<double>() / run["medals_in"].get<double>());
    EXPECT_LT(run["payout_ci95"][0].get<double>(), rate);
    EXPECT_GT(run["payout_ci95"][1].get<double>(), rate);
    const Json& days = run["days"];
    EXPECT_LE(days["balance_p5"].get<double>(), days["balance_p50"].get<double>());
    EXPECT_LE(days["balance_p50"].get<double>(), days["balance_p95"].get<double>());
  }
  EXPECT_FALSE(formatTable(report).empty());
}

}  // namespace
}  // namespace pachislot::sim
