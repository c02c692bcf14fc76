// The halls in the database of days: a commit keeps the hall, today's sittings in place of
// those kept before for the day, and a closed day; the hall not ended comes back with every
// sitting in order; an ended hall is offered no more.
#include "store/HallTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "store/DayStore.h"

namespace pachislot {
namespace {

class HallTableTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_pStore = std::make_unique<DayStore>(m_dir.filePath(QStringLiteral("days")));
    ASSERT_TRUE(m_pStore->open().ok());
  }
  QTemporaryDir m_dir;
  std::unique_ptr<DayStore> m_pStore;
};

KeptHall aHall() {
  KeptHall hall;
  hall.startedAt = "2027-01-03 10:00:00";
  hall.savedAt = hall.startedAt;
  hall.policy = "{\"schema\": \"pachislot-hall-policy\"}";
  hall.seed = 77;
  hall.machines = 20;
  hall.firstDate = "2027-01-03";
  hall.counters = "0/0/0";
  return hall;
}

TEST_F(HallTableTest, ACommittedHallComesBackWithItsSittingsInOrderUntilItEnds) {
  KeptHall hall = aHall();
  std::vector<KeptSitting> today = {{0, 0, "1 0 0 7 10:100:0:0", 1102, 8, -1000}};
  ASSERT_TRUE(m_pStore->commitHall(hall, today, nullptr).ok());
  ASSERT_NE(hall.id, 0);
  // A later commit of the same day replaces its sittings; the next day adds its own.
  today.push_back({0, 1, "4 3000 1 7 50:90:0:0", 1105, 40, 2500});
  hall.clock = 6000;
  hall.counters = "12/1/0";
  KeptHallDay closed;
  closed.dayIndex = 0;
  closed.date = "2027-01-03";
  closed.closedAt = "2027-01-03 21:00:00";
  closed.yen = 1500;
  closed.games = 48;
  closed.sittings = 2;
  closed.settings = "1,2,1,6";
  closed.oracleYen = 9000;
  closed.named = 1;
  closed.hits = 1;
  closed.highGames = 40;
  closed.advisorYen = -3000;
  closed.advisorGames = 5000;
  closed.advisorHighGames = 0;
  ASSERT_TRUE(m_pStore->commitHall(hall, today, &closed).ok());
  hall.dayIndex = 1;
  hall.clock = 100;
  const std::vector<KeptSitting> next = {{1, 0, "2 0 0 7 3:100:0:0", 1103, 3, 0}};
  ASSERT_TRUE(m_pStore->commitHall(hall, next, nullptr).ok());

  std::optional<KeptHall> kept;
  std::vector<KeptSitting> sittings;
  ASSERT_TRUE(m_pStore->unendedHall(kept, sittings).ok());
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->id, hall.id);
  EXPECT_EQ(kept->policy, hall.policy);
  EXPECT_EQ(kept->seed, 77);
  EXPECT_EQ(kept->dayIndex, 1);
  EXPECT_EQ(kept->clock, 100);
  EXPECT_EQ(kept->counters, "12/1/0");
  ASSERT_EQ(sittings.size(), 3u);
  EXPECT_EQ(sittings[0].play, "1 0 0 7 10:100:0:0");
  EXPECT_EQ(sittings[1].play, "4 3000 1 7 50:90:0:0");
  EXPECT_DOUBLE_EQ(sittings[1].balance, 2500);
  EXPECT_EQ(sittings[2].dayIndex, 1);

  std::vector<KeptHallDay> days;
  ASSERT_TRUE(m_pStore->listHallDays(days).ok());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].settings, "1,2,1,6");
  EXPECT_DOUBLE_EQ(days[0].yen, 1500);
  EXPECT_EQ(days[0].hits, 1);
  EXPECT_EQ(days[0].highGames, 40);
  EXPECT_EQ(days[0].advisorYen, -3000);
  EXPECT_EQ(days[0].advisorGames, 5000);
  EXPECT_EQ(days[0].advisorHighGames, 0);

  ASSERT_TRUE(m_pStore->endHall(hall.id, "2027-01-04 10:00:00").ok());
  ASSERT_TRUE(m_pStore->unendedHall(kept, sittings).ok());
  EXPECT_FALSE(kept.has_value());
  EXPECT_TRUE(sittings.empty());
  ASSERT_TRUE(m_pStore->listHallDays(days).ok());
  EXPECT_EQ(days.size(), 1u) << "its days stay in the record";
}

TEST_F(HallTableTest, AFailedCommitLeavesTheHallAsItWasKept) {
  KeptHall hall = aHall();
  ASSERT_TRUE(m_pStore->commitHall(hall, {}, nullptr).ok());
  const std::int64_t id = hall.id;
  // Two sittings of one place in the day: the second insert fails, and nothing of it is kept.
  hall.clock = 500;
  const std::vector<KeptSitting> twice = {{0, 0, "a", 1101, 1, 0}, {0, 0, "b", 1101, 1, 0}};
  EXPECT_FALSE(m_pStore->commitHall(hall, twice, nullptr).ok());
  EXPECT_EQ(hall.id, id);
  std::optional<KeptHall> kept;
  std::vector<KeptSitting> sittings;
  ASSERT_TRUE(m_pStore->unendedHall(kept, sittings).ok());
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->clock, 0);
  EXPECT_TRUE(sittings.empty());
}

}  // namespace
}  // namespace pachislot
