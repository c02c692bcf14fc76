// The kept day's values: the series and markers as bytes and back, a record as values and back,
// the sums of the history and its CSV text.
#include "record/KeptDay.h"

#include <gtest/gtest.h>

#include <limits>

namespace pachislot {
namespace {

// Each list is checked for the length of its packed bytes as well as for its values, so a field
// that changed width would fail here even if packing and unpacking still agreed with each other.
TEST(KeptDayTest, PointsAndMarkersComeBackFromTheirBytesExactly) {
  // The values sit where a byte order or sign mistake would show: 255 and 256 on either side of
  // one byte, negatives that need the sign carried back, and both ends of the 32-bit range.
  const std::vector<std::int32_t> points = {0,
                                            1,
                                            -1,
                                            255,
                                            256,
                                            -32768,
                                            123456789,
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
  const std::string packed = packPoints(points);
  EXPECT_EQ(packed.size(), points.size() * 4);
  EXPECT_EQ(unpackPoints(packed), points);
  // Little-endian whatever the machine: -3 is FD FF FF FF.
  EXPECT_EQ(packPoints(std::vector<std::int32_t>{-3}), std::string("\xFD\xFF\xFF\xFF", 4));

  // A position of 2^40 does not fit in four bytes, so a marker whose first field was narrowed
  // would not come back.
  const std::vector<DayMarker> markers = {{0, 0, false},
                                          {3, -9, true},
                                          {std::int64_t{1} << 40, -2000000, false},
                                          {32767, std::numeric_limits<std::int32_t>::max(), true}};
  const std::string bytes = packMarkers(markers);
  EXPECT_EQ(bytes.size(), markers.size() * 13);
  const auto back = unpackMarkers(bytes);
  ASSERT_TRUE(back.has_value());
  // The markers are compared through the equality of the series that hold them. Both series have
  // the same first value and no points, so only the markers can make them differ.
  const KeptSeries a{1, {}, markers};
  const KeptSeries b{1, {}, *back};
  EXPECT_EQ(a, b);
  // No bytes are a valid empty list, which is a different answer from the missing value that a
  // refusal gives.
  EXPECT_EQ(unpackPoints(""), std::vector<std::int32_t>{});
}

TEST(KeptDayTest, BytesThatAreNoWholeListAreRefused) {
  // Five bytes are one point and a stray byte; the twelve below are one byte short of a marker's
  // 13.
  EXPECT_FALSE(unpackPoints(std::string(5, '\0')).has_value());
  EXPECT_FALSE(unpackMarkers(std::string(12, '\0')).has_value());
  std::string marker = packMarkers(std::vector<DayMarker>{{1, 2, true}});
  // Only the last byte, the flag, is overwritten. The length stays at 13, so the refusal can come
  // from nothing but the value.
  marker.back() = '\2';  // neither a Big nor a Reg
  EXPECT_FALSE(unpackMarkers(marker).has_value());
}

// The game log: 6 bytes a draw and 13 a style mark, back exactly; bytes no day could play are
// refused, each one of them.
TEST(KeptDayTest, AGameLogComesBackFromItsBytesExactlyAndOneNoDayCouldPlayIsRefused) {
  // The last draw holds the largest values its fields can take in the packed form: 255 in one byte
  // and a payout of 32767 in two signed bytes.
  const std::vector<DrawRecord> draws = {{DrawKind::Ordinary, 0, 3, 0},
                                         {DrawKind::Ordinary, 7, 3, 15},
                                         {DrawKind::Big, 2, 0, 15},
                                         {DrawKind::Jac, 1, 1, 15},
                                         {DrawKind::Ordinary, 255, 0, 32767}};
  // The marks rise from draw 0 to draw 4, the last index of the five draws, and the stop rates
  // touch both allowed ends, 0 and 100.
  const std::vector<StyleMark> styles = {
      {0, {100, 0, false}}, {2, {0, 20, true}}, {4, {55, 32767, false}}};
  const std::string packed = packDraws(draws);
  EXPECT_EQ(packed.size(), 30u);
  // The second draw starts at byte 6: kind 0, then 7, the bet 3 as 03 00 and the payout 15 as 0F
  // 00.
  EXPECT_EQ(packed.substr(6, 6), std::string("\0\x07\x03\0\x0f\0", 6)) << "little-endian";
  EXPECT_EQ(unpackDraws(packed), std::optional(draws));
  const std::string marks = packStyles(styles);
  EXPECT_EQ(marks.size(), 39u);
  // The number of draws is passed in because the marks' bytes alone cannot show whether a mark
  // lies past the end of the log.
  EXPECT_EQ(unpackStyles(marks, draws.size()), std::optional(styles));
  EXPECT_EQ(unpackDraws(""), std::optional(std::vector<DrawRecord>{}));
  EXPECT_EQ(unpackStyles("", 0), std::optional(std::vector<StyleMark>{}));

  // Each case spoils a single field of an otherwise acceptable draw, so a refusal points at that
  // field's check.
  const struct {
    const char* what;
    std::vector<DrawRecord> draws;
  } badDraws[] = {
      {"a kind past Jac", {{static_cast<DrawKind>(3), 0, 3, 0}}},
      {"a bet of 4", {{DrawKind::Ordinary, 0, 4, 0}}},
      {"a bet below 0", {{DrawKind::Ordinary, 0, -1, 0}}},
      {"a payout below 0", {{DrawKind::Ordinary, 0, 3, -15}}},
  };
  // The bad values go through packDraws, which must write them unchecked: the refusing is done on
  // reading.
  for (const auto& c : badDraws) {
    EXPECT_FALSE(unpackDraws(packDraws(c.draws)).has_value()) << c.what;
  }
  EXPECT_FALSE(unpackDraws(packed.substr(0, 29)).has_value()) << "a draw cut";
  const struct {
    const char* what;
    std::vector<StyleMark> styles;
  } badStyles[] = {
      {"a first mark past the first draw", {{1, {100, 0, false}}}},
      {"marks not rising", {{0, {100, 0, false}}, {2, {90, 0, false}}, {2, {80, 0, false}}}},
      {"a mark past the last draw", {{0, {100, 0, false}}, {5, {90, 0, false}}}},
      {"a stop rate of 101", {{0, {101, 0, false}}}},
      {"a stop rate below 0", {{0, {-1, 0, false}}}},
      {"hazushi games below 0", {{0, {100, -20, false}}}},
  };
  for (const auto& c : badStyles) {
    EXPECT_FALSE(unpackStyles(packStyles(c.styles), draws.size()).has_value()) << c.what;
  }
  std::string concealedTwo = packStyles(styles);
  // Byte 12 is the last of the first 13-byte mark. The change is made in a second packing, so that
  // `marks` stays intact for the cut below.
  concealedTwo[12] = '\2';
  EXPECT_FALSE(unpackStyles(concealedTwo, draws.size()).has_value()) << "a concealed byte of 2";
  EXPECT_FALSE(unpackStyles(marks.substr(0, 38), draws.size()).has_value()) << "a mark cut";
  const std::vector<StyleMark> one = {{0, {100, 0, false}}};
  // The same bytes are accepted for one draw and refused for none, so the count alone decides.
  EXPECT_TRUE(unpackStyles(packStyles(one), 1).has_value());
  EXPECT_FALSE(unpackStyles(packStyles(one), 0).has_value()) << "a mark with no draw";
}

TEST(KeptDayTest, ARecordComesBackAsTheRecordItWas) {
  // The numbers all differ, so two fields swapped on the way in or out would be noticed.
  Score big;
  big.Gold = 3000;
  big.Tounyu = 412;
  big.Hamari = 321;
  big.sCounter = -4096;
  big.isBig = true;
  big.setInGames(17);
  big.inJacs = 3;
  big.Medals = 398;
  const KeptBonus kept = KeptBonus::of(big);
  EXPECT_EQ(kept, (KeptBonus{3000, 412, 321, -4096, true, 17, 3, 398}));
  const Score back = kept.toScore();
  EXPECT_EQ(back.Gold, 3000);
  EXPECT_EQ(back.Tounyu, 412);
  EXPECT_EQ(back.Hamari, 321);
  EXPECT_EQ(back.sCounter, -4096);
  EXPECT_TRUE(back.isBig);
  EXPECT_EQ(back.inGames(), 17);
  EXPECT_EQ(back.inJacs, 3);
  EXPECT_EQ(back.Medals, 398);
  // A record rebuilt from kept values stands alone and is linked to no other.
  EXPECT_EQ(back.getNext(), nullptr);

  // A Reg's games read as 0 whatever was stored, as the grid shows them.
  Score reg;
  reg.isBig = false;
  // A stored 9 makes sure that the 0 expected below comes from the record being a Reg and not from
  // a count left unset.
  reg.setInGames(9);
  EXPECT_EQ(KeptBonus::of(reg).games, 0);
}

// Builds a day for the totals. The money spent follows from the Regs, 1000 for each, so the three
// days below with 7, 2 and 0 Regs give 9000.
DaySummary day(std::int64_t games, std::int64_t bigs, std::int64_t regs, std::int64_t net,
               std::optional<std::int64_t> balance) {
  DaySummary d;
  d.games = games;
  d.bigs = bigs;
  d.regs = regs;
  d.netMedals = net;
  d.moneySpent = 1000 * regs;
  d.balance = balance;
  return d;
}

// A day without a balance is counted apart and adds nothing: -5400 + 12300 = 6900, with one day
// left out. The rates divide the summed games by the summed bonuses, 6000 / 20 = 300, so the day
// with no Reg does no harm to the Reg rate.
TEST(KeptDayTest, TheTotalsSumEveryDayAndTheBalanceOfTheDaysThatHaveOne) {
  const std::vector<DaySummary> days = {day(3000, 12, 7, -700, -5400),
                                        day(1000, 3, 2, 40, std::nullopt),
                                        day(2000, 5, 0, 1300, 12300)};
  const HistoryTotals totals = historyTotals(days);
  EXPECT_EQ(totals.days, 3);
  EXPECT_EQ(totals.games, 6000);
  EXPECT_EQ(totals.bigs, 20);
  EXPECT_EQ(totals.regs, 9);
  EXPECT_EQ(totals.netMedals, 640);
  EXPECT_EQ(totals.moneySpent, 9000);
  EXPECT_EQ(totals.balance, 6900);
  EXPECT_EQ(totals.daysWithoutBalance, 1);
  EXPECT_DOUBLE_EQ(*totals.gamesPerBig(), 300.0);
  EXPECT_DOUBLE_EQ(*totals.gamesPerReg(), 6000.0 / 9.0);

  // With no bonus to divide by, the rates have no value, while the counts are plain zeros.
  const HistoryTotals none = historyTotals({});
  EXPECT_EQ(none.days, 0);
  EXPECT_FALSE(none.gamesPerBig().has_value());
  EXPECT_FALSE(none.gamesPerReg().has_value());
}

// A hidden day that can still be guessed writes no setting; guessed or ended, it writes its own.
TEST(KeptDayTest, TheHistoryCsvHasAHeaderAndOneLinePerDayWithUnknownValuesEmpty) {
  DaySummary full;
  full.startedAt = "2026-11-01T09:00:00+09:00";
  full.endedAt = "2026-11-01T18:30:00+09:00";
  full.style = {6, false, {80, 21}, 7.5};
  full.games = 3000;
  full.bigs = 12;
  full.regs = 7;
  full.netMedals = 850;
  full.moneySpent = 15000;
  full.balance = -2900;
  full.estimate = std::array<double, kKeptSettings>{0.01, 0.02, 0.07, 0.1, 0.3, 0.5};
  DaySummary bare;
  bare.startedAt = "2026-11-02T10:00:00+09:00";
  // The setting 1 is present in the day but must not appear in its line, since the day is hidden,
  // not answered and not ended.
  bare.style = {1, true, {100, std::nullopt}, std::nullopt};
  // The two copies differ from the hidden day in one unlocking condition each, an answer here and
  // an end time below. Their own settings, 4 and 5, show that each line writes its own day's
  // value.
  DaySummary guessed = bare;
  guessed.style.setting = 4;
  guessed.answered = true;
  DaySummary ended = bare;
  ended.style.setting = 5;
  ended.endedAt = "2026-11-02T11:00:00+09:00";
  const std::vector<DaySummary> days = {full, bare, guessed, ended};
  // Counts that are zero are written as 0, and only values that are absent stay empty. The bare
  // day's line therefore ends in seven empty fields, the balance and the six probabilities, so
  // that each line keeps the header's 19 columns.
  EXPECT_EQ(historyCsv(days),
            "started_at,ended_at,setting,hidden,stop_rate,hazushi,exchange_rate,games,big,reg,"
            "net_medals,money_spent,balance_yen,p1,p2,p3,p4,p5,p6\n"
            "2026-11-01T09:00:00+09:00,2026-11-01T18:30:00+09:00,6,0,80,21,7.5,3000,12,7,850,"
            "15000,-2900,0.01,0.02,0.07,0.1,0.3,0.5\n"
            "2026-11-02T10:00:00+09:00,,,1,100,,,0,0,0,0,0,,,,,,,\n"
            "2026-11-02T10:00:00+09:00,,4,1,100,,,0,0,0,0,0,,,,,,,\n"
            "2026-11-02T10:00:00+09:00,2026-11-02T11:00:00+09:00,5,1,100,,,0,0,0,0,0,,,,,,,\n");
}

}  // namespace
}  // namespace pachislot
