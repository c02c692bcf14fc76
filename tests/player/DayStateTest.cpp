// A day's whole state as a value, as the database keeps it: taken from a day at many points of
// its play, written as text, read back and put into a new day, it gives that day the same
// figures, the same boxes and the same records, and both days then play on alike game by game
// when they draw the same random numbers. A day is put back only once started and before it has
// a record of its own.
#include "player/DayState.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "TarnisTestSupport.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "support/ErrorNumber.h"

namespace pachislot {
namespace {

using testing_support::FakeMainDisplay;

double fixedClock() {
  return 0.5;
}

// A day shown on a display of its own, started.
struct ShownDay {
  ShownDay() {
    day.tarnis().setDisplay(&display);
    day.slot().setTimeOfDay(&fixedClock);
    day.start();
  }
  ~ShownDay() { day.tarnis().setDisplay(nullptr); }
  FakeMainDisplay display;
  Day day{standardMachine()};
};

// The state as the database gives it back: the text read into the records and series kept
// beside it.
DayState keptAndReadBack(const DayState& state) {
  DayState read;
  read.records = state.records;
  read.data.series = state.data.series;
  read.data.log = state.data.log;  // kept beside the text, as the series is
  const auto error = readDayStateText(dayStateText(state), read);
  EXPECT_FALSE(error.has_value()) << *error;
  const auto check = checkDayState(read);
  EXPECT_FALSE(check.has_value()) << *check;
  return read;
}

std::vector<std::string> boxes(const FakeMainDisplay& display) {
  std::vector<std::string> texts;
  for (int i = 0; i < FakeMainDisplay::kBoxes; ++i) texts.push_back(display.text(i).value_or("-"));
  return texts;
}

TEST(DayStateTest, ADayPutBackFromItsKeptStatePlaysOnAsTheFirstGameByGame) {
  ShownDay first;
  Day& a = first.day;
  a.slot().random().seed(5);
  a.slot().selectCombo1(4);
  a.slot().Text1(2).setText("90");
  a.tarnis().Combo1.setText("6");
  a.tarnis().Text2.setText("20000");
  a.tarnis().Command2_Click();  // auto play, ticked here
  int checkpoints = 0;
  for (int press = 1; press <= 45000; ++press) {
    a.slot().Timer1_Timer();
    if (press % 4500 != 0) continue;
    ++checkpoints;
    // The state during auto play, as a bonus's end keeps it; then auto play is stopped, so that
    // both days go on by hand.
    const DayState playing = a.state();
    ShownDay during;
    during.day.restore(keptAndReadBack(playing));
    ASSERT_EQ(during.day.state(), playing) << "press " << press;
    EXPECT_EQ(boxes(during.display), boxes(first.display)) << "press " << press;

    a.tarnis().Command2_Click();
    ASSERT_FALSE(a.slot().isAuto());
    const DayState state = a.state();
    ShownDay second;
    Day& b = second.day;
    b.restore(keptAndReadBack(state));
    ASSERT_EQ(b.state(), state) << "press " << press;
    EXPECT_EQ(boxes(second.display), boxes(first.display)) << "press " << press;
    ASSERT_EQ(b.scoreGraph().ScoreGrid1.recordCount(), a.scoreGraph().ScoreGrid1.recordCount());
    for (int r = 0; r <= a.scoreGraph().ScoreGrid1.recordCount(); ++r) {
      for (int c = 0; c < a.scoreGraph().ScoreGrid1.Cols(); ++c) {
        ASSERT_EQ(b.scoreGraph().ScoreGrid1.TextMatrix(r, c),
                  a.scoreGraph().ScoreGrid1.TextMatrix(r, c));
      }
    }
    EXPECT_FALSE(b.slot().isAuto()) << "a day goes on stopped";
    EXPECT_EQ(second.display.caption(), std::optional<std::string>("自動"));

    // Both go on by hand from the same numbers.
    a.slot().random().seed(100 + static_cast<std::uint64_t>(press));
    b.slot().random().seed(100 + static_cast<std::uint64_t>(press));
    for (int more = 0; more < 600; ++more) {
      a.slot().Command1_Click(a.slot().daiMode());
      b.slot().Command1_Click(b.slot().daiMode());
    }
    ASSERT_EQ(b.state(), a.state()) << "press " << press;
    EXPECT_EQ(boxes(second.display), boxes(first.display)) << "press " << press;
    a.tarnis().Command2_Click();  // auto play again, as before the checkpoint
    ASSERT_TRUE(a.slot().isAuto());
  }
  EXPECT_EQ(checkpoints, 10);
  EXPECT_GT(a.tarnis().bigCount() + a.tarnis().regCount(), 10) << "the day went through bonuses";
}

// The balance put back is the kept one, also in a day that had worked out a balance of its own
// before (a rate typed first), until the day computes it again.
TEST(DayStateTest, ADayPutBackHasTheKeptBalanceOverOneItComputedBefore) {
  ShownDay first;
  first.day.slot().random().seed(3);
  for (int press = 0; press < 3000; ++press)
    first.day.slot().Command1_Click(first.day.slot().daiMode());
  const DayState state = first.day.state();
  ASSERT_TRUE(state.accounts.balance.has_value());

  ShownDay second;
  second.day.tarnis().Combo1.setText("5");  // a balance of its own: nothing played, 0 yen
  ASSERT_EQ(second.day.tarnis().balance(), std::optional<double>(0.0));
  ASSERT_NE(state.accounts.balance, std::optional<double>(0.0));
  second.day.restore(state);
  EXPECT_EQ(second.day.tarnis().balance(), state.accounts.balance);
  EXPECT_EQ(second.day.state(), state);
}

TEST(DayStateTest, ADayIsPutBackOnlyOnceStartedAndBeforeItHasARecordOfItsOwn) {
  ShownDay first;
  first.day.slot().random().seed(9);
  for (int press = 0; press < 3000; ++press)
    first.day.slot().Command1_Click(first.day.slot().daiMode());
  const DayState state = first.day.state();

  // A day with no display keeps what the boxes showed all the same.
  Day headless(standardMachine());
  headless.slot().setTimeOfDay(&fixedClock);
  headless.start();
  headless.restore(state);
  EXPECT_EQ(headless.state(), state);
  EXPECT_FALSE(state.accounts.shown[0].empty());

  Day notStarted(standardMachine());
  EXPECT_THROW(notStarted.restore(state), std::logic_error);

  // A day with a record of its own is refused.
  ShownDay played;
  for (int press = 0; played.day.scoreGraph().ScoreGrid1.recordCount() == 0 && press < 200000;
       ++press) {
    played.day.slot().Command1_Click(played.day.slot().daiMode());
  }
  ASSERT_GT(played.day.scoreGraph().ScoreGrid1.recordCount(), 0);
  const DayState itsOwn = played.day.state();
  EXPECT_THROW(played.day.restore(state), std::logic_error);
  EXPECT_EQ(played.day.state(), itsOwn);

  // A drawn role the chain lacks: refused before anything changes.
  DayState strange = state;
  strange.slot.nowGain = 42;
  ShownDay fresh;
  const DayState before = fresh.day.state();
  EXPECT_EQ(errorNumberOf([&] { fresh.day.restore(strange); }), 9);
  EXPECT_EQ(fresh.day.state(), before);
}

}  // namespace
}  // namespace pachislot
