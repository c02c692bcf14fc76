// The day as the player saw it: the purse replayed from the draws is the machine's own at every
// draw, and a log read whole gives the reading and the purse a player at the machine has.
#include "advice/SeenDay.h"

#include <gtest/gtest.h>

#include "advice/AdviceTestSupport.h"

namespace pachislot::advice {
namespace {

using testing::freshReading;
using testing::PressedDay;

struct StyleCase {
  int setting;
  PlayStyle style;
};
const StyleCase kStyles[] = {{1, {}}, {6, {}}, {5, {80, 20}}, {2, {30, std::nullopt}}};

TEST(SeenDayTest, ThePurseReplayedFromTheDrawsIsTheMachinesOwnAtEveryDraw) {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.setting);
    PressedDay pressed(c.setting, c.style, 3);
    Purse replayed;
    std::size_t taken = 0;
    std::int64_t lots = 0;
    for (int draw = 1; draw <= 4000; ++draw) {
      pressed.playDraw();
      const auto log = pressed.day().data()->log();
      // Only the records added since the last step are replayed, on top of the purse they left.
      // Passing the whole log with that purse would count the old draws again.
      replayed = replayPurse(log.subspan(taken), replayed);
      taken = log.size();
      const Purse own = purseOf(pressed.day());
      ASSERT_EQ(replayed, own) << "draw " << draw;
      lots = (Tarnis::kStartMoney - own.money) / Tarnis::kLotPrice;
    }
    // Makes sure medals were bought during the day. Without a purchase the comparison would say
    // nothing about how the replay handles one.
    EXPECT_GT(lots, 0);
    // One replay of the whole log, from the default purse, must end where the 4000 small steps
    // did.
    EXPECT_EQ(replayPurse(pressed.day().data()->log()), purseOf(pressed.day()));
  }
}

TEST(SeenDayTest, ALogSeenWholeGivesTheReadingAndThePurseOfThePlayer) {
  PressedDay pressed(4, {}, 9);
  pressed.playDraws(2500);
  const auto log = pressed.day().data()->log();
  const SeenOutcome seen = seeLog(log, freshReading());
  ASSERT_FALSE(seen.error) << *seen.error;
  analysis::SequenceEstimator direct = freshReading();
  for (const DrawRecord& draw : log) ASSERT_FALSE(direct.add(draw));
  EXPECT_EQ(seen.day->reading.logLikelihood(), direct.logLikelihood());
  EXPECT_EQ(seen.day->purse, purseOf(pressed.day()));
  // A log alone leaves this false. At the machine it is taken from the machine's present mode, as
  // the last check shows.
  EXPECT_FALSE(seen.day->nextFree);
  const SeenDay atMachine = seeDay(pressed.day(), direct);
  EXPECT_EQ(atMachine.purse, seen.day->purse);
  EXPECT_EQ(atMachine.nextFree, pressed.day().slot().daiMode() == 1);
}

TEST(SeenDayTest, ADrawTheMachineCouldNotHaveGivenIsNamedByItsPlace) {
  // The first record passes and the second does not. Places are counted from 1, so the message
  // must begin with "draw 2: "; rfind from position 0 can match only at the start.
  std::vector<DrawRecord> log{{DrawKind::Ordinary, 0, 3, 0}, {DrawKind::Ordinary, 0, 5, 0}};
  const SeenOutcome seen = seeLog(log, freshReading());
  ASSERT_TRUE(seen.error);
  EXPECT_EQ(seen.error->rfind("draw 2: ", 0), 0u) << *seen.error;
  EXPECT_FALSE(seen.day);
}

}  // namespace
}  // namespace pachislot::advice
