// The keeping of a day, headless: a Day auto-played as the desktop plays it, kept in a real
// database of days in a temporary folder. Nothing is kept of a day not begun; a day is committed
// once the phase that ended a bonus or auto play is over, with the estimate its source gives; a
// fault is told once until a commit succeeds; a practice result that cannot be written waits for
// the next commit; at start-up only the newest day not ended is offered, and one that cannot be
// resumed is ended with its reason; the summary's figures come from the day's state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "store/DayKeeping.h"
#include "store/DayStore.h"
#include "store/KeepingDisplay.h"
#include "store/KeptDataSupport.h"

namespace pachislot {
namespace {

// Faults are kept as codes, without their detail texts and in the order they were told, so a test
// can compare the whole list at once and an extra or missing notice fails the comparison.
struct RecordingDisplay final : KeepingDisplay {
  void tellFault(KeepingFault what, const StoreStatus& status) override {
    told.emplace_back(what, status.fault());
  }
  void committed(const StoreStatus& status) override { commits.push_back(status.fault()); }
  void practiceWritten() override { ++practice; }

  std::vector<std::pair<KeepingFault, StoreFault>> told;
  std::vector<StoreFault> commits;
  int practice = 0;
};

// The six shares add up to 1. The kept estimate is compared with this array by ==, so the doubles
// have to come back from the database exactly, not merely close.
constexpr std::array<double, kKeptSettings> kPosterior{0.05, 0.05, 0.1, 0.2, 0.3, 0.3};

// Handed to begin() as the source of a day's estimate. The values are fixed and do not depend on
// the play, so a test that finds them in the store knows they came through this function.
DayKeeping::Estimate givenEstimate() {
  return {kPosterior, "1,1,1,1,2,2", DaySummary::EstimateFrom::Sequence};
}

// Auto play to `games` counted games, as the main window's 自動 plays them.
void autoPlay(Day& day, int games) {
  // The target goes into the text box before the press that starts auto play. The timer is then
  // ticked by hand until isAuto() turns false. No Qt event loop is run here, so work queued for
  // later is still queued when this returns.
  Tarnis& t = day.tarnis();
  t.Text2.setText(std::to_string(games));
  t.Command2_Click();
  while (t.SlotInf1.isAuto()) t.SlotInf1.Timer1_Timer();
}

class DayKeepingTest : public testing::Test {
 protected:
  // A fatal assertion in SetUp keeps GoogleTest from running the test body, so the tests can count
  // on an open store. The status of open() is stored because DayKeeping's constructor takes it
  // beside the store.
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_pStore = std::make_unique<DayStore>(m_dir.path());
    m_opened = m_pStore->open();
    ASSERT_TRUE(m_opened.ok());
    m_day.start();
    // A fixed seed, set after start(), makes the games that follow draw from a known sequence.
    m_day.slot().random().seed(20290302);
  }

  std::vector<DaySummary> kept() {
    std::vector<DaySummary> days;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that has one to return.
    EXPECT_TRUE(m_pStore->listDays(days).ok());
    return days;
  }
  // A day kept whole in the store, its state as the day's of `games` auto-played games.
  DaySummary keptDay(const char* startedAt, int games, const std::string& stateText = {}) {
    // Plays a Day of its own, leaving m_day untouched, and commits straight to the store without a
    // DayKeeping. The summary gets no endedAt, so the day counts as not ended. The returned
    // summary carries the id that commit() filled in. A non-empty stateText replaces the real
    // state, which is how a day that cannot be resumed is made.
    Day day(standardMachine());
    day.start();
    autoPlay(day, games);
    const DayState state = day.state();
    DaySummary summary;
    summary.startedAt = startedAt;
    summary.savedAt = startedAt;
    summariseDay(state, summary);
    EXPECT_TRUE(m_pStore
                    ->commit(summary, state.records, state.data.series,
                             stateText.empty() ? dayStateText(state) : stateText)
                    .ok());
    return summary;
  }

  // Members are destroyed in reverse order, so the store is closed before the temporary folder
  // that holds its file is removed.
  QTemporaryDir m_dir;
  std::unique_ptr<DayStore> m_pStore;
  StoreStatus m_opened;
  RecordingDisplay m_display;
  Day m_day{standardMachine()};
};

TEST_F(DayKeepingTest, ADayIsCommittedOnceThePhaseThatStoppedAutoPlayIsOverAndNotBeforeItBegan) {
  DayKeeping keeping(m_pStore.get(), m_opened);
  keeping.setDisplay(&m_display);
  // begin() returns false when a fresh day starts and true when an unended one was put back. A
  // dayId() of 0 means the day has no row in the store yet.
  EXPECT_FALSE(keeping.begin(m_day, givenEstimate, std::nullopt, std::nullopt));
  EXPECT_TRUE(keeping.commitNow().ok());
  EXPECT_EQ(keeping.dayId(), 0) << "nothing played, nothing kept";
  EXPECT_TRUE(kept().empty());

  autoPlay(m_day, 300);
  EXPECT_TRUE(kept().empty()) << "the commit waits for the phase to end";
  QCoreApplication::processEvents();
  const std::vector<DaySummary> days = kept();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].id, keeping.dayId());
  EXPECT_EQ(days[0].games, 300);
  EXPECT_EQ(days[0].estimate, kPosterior);
  EXPECT_EQ(days[0].prior, "1,1,1,1,2,2");
  // The copy starts as the stored row and summariseDay() then overwrites the figures it takes from
  // the state. Fields it leaves alone match by construction, so the comparison tests the figures.
  DaySummary expected = days[0];
  summariseDay(m_day.state(), expected);
  EXPECT_EQ(days[0], expected) << "the figures are the day's own";
  EXPECT_EQ(m_display.commits, std::vector<StoreFault>{StoreFault::None})
      << "one commit for the bonuses' ends and the stop together";
  EXPECT_TRUE(m_display.told.empty());
}

// The lock is held, let go and held again. Two failed commits under the first lock give one
// notice; the successful commit between the locks makes the next failure news again, so the list
// ends with two equal entries.
TEST_F(DayKeepingTest, AFaultIsToldOnceUntilACommitSucceedsAndThenAgain) {
  DayKeeping keeping(m_pStore.get(), m_opened);
  keeping.setDisplay(&m_display);
  keeping.begin(m_day, givenEstimate, std::nullopt, std::nullopt);
  autoPlay(m_day, 50);
  QCoreApplication::processEvents();
  ASSERT_NE(keeping.dayId(), 0);

  OwnConnection other(m_pStore->filePath());
  ASSERT_TRUE(other.open());
  // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the
  // keeping's commit is sure to meet it. An empty string from exec() means that no statement
  // failed.
  ASSERT_EQ(other.exec({QStringLiteral("BEGIN IMMEDIATE")}), QString());
  EXPECT_EQ(keeping.commitNow().fault(), StoreFault::Locked);
  EXPECT_EQ(keeping.commitNow().fault(), StoreFault::Locked);
  using Told = std::vector<std::pair<KeepingFault, StoreFault>>;
  EXPECT_EQ(m_display.told, (Told{{KeepingFault::Commit, StoreFault::Locked}}));
  ASSERT_EQ(other.exec({QStringLiteral("COMMIT")}), QString());
  EXPECT_TRUE(keeping.commitNow().ok());
  ASSERT_EQ(other.exec({QStringLiteral("BEGIN IMMEDIATE")}), QString());
  EXPECT_EQ(keeping.commitNow().fault(), StoreFault::Locked);
  EXPECT_EQ(m_display.told, (Told{{KeepingFault::Commit, StoreFault::Locked},
                                  {KeepingFault::Commit, StoreFault::Locked}}));
  ASSERT_EQ(other.exec({QStringLiteral("COMMIT")}), QString());
}

TEST_F(DayKeepingTest, APracticeResultThatCannotBeWrittenWaitsAndGoesWithTheNextCommit) {
  DayKeeping keeping(m_pStore.get(), m_opened);
  keeping.setDisplay(&m_display);
  keeping.begin(m_day, givenEstimate, std::nullopt, std::nullopt);
  // The six weights are what the hidden setting is drawn from. They are read back below as the
  // day's drawnFrom.
  keeping.markHidden({0, 0, 0, 0, 1, 1});
  EXPECT_TRUE(keeping.settingHidden());

  OwnConnection other(m_pStore->filePath());
  ASSERT_TRUE(other.open());
  // The lock has to be held before keepPractice(), so that its attempt to write fails and the
  // result is left pending.
  ASSERT_EQ(other.exec({QStringLiteral("BEGIN IMMEDIATE")}), QString());
  PracticeDay result;
  result.startedAt = keeping.summary().startedAt;
  result.setting = 5;
  result.guess = SettingGuess::high();
  keeping.keepPractice(result);
  EXPECT_FALSE(keeping.settingHidden()) << "guessed, even though not kept yet";
  ASSERT_EQ(keeping.pendingPractice().size(), 1u);
  EXPECT_EQ(keeping.pendingPractice()[0].dayId, 0) << "its day is not in the file yet";

  ASSERT_EQ(other.exec({QStringLiteral("COMMIT")}), QString());
  // The commit has to give the day its row before the waiting result can refer to it: the result
  // was pending with dayId 0 and is read back with the id the day has now.
  EXPECT_TRUE(keeping.commitNow().ok()) << "a guessed day is kept even with nothing played";
  EXPECT_TRUE(keeping.pendingPractice().empty());
  EXPECT_EQ(m_display.practice, 1);
  std::vector<PracticeDay> practice;
  ASSERT_TRUE(m_pStore->listPractice(practice).ok());
  ASSERT_EQ(practice.size(), 1u);
  EXPECT_EQ(practice[0].dayId, keeping.dayId());
  EXPECT_EQ(practice[0].guess, SettingGuess::high());
  const std::vector<DaySummary> days = kept();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].answered);
  EXPECT_EQ(days[0].drawnFrom, (std::array<double, kKeptSettings>{0, 0, 0, 0, 1, 1}));
}

// The newest day that can be resumed is offered, the older ones not ended come with it and stay
// as they are; one that cannot be resumed is ended, with why.
TEST_F(DayKeepingTest,
       TheNewestDayNotEndedIsOfferedTheOthersLeftAndOneThatCannotBeResumedEndedWithWhy) {
  // The days are committed in this order, so the one with the unreadable state is the newest. It
  // has to be passed over before the 60-game day can be offered, and the 40-game day is left for
  // the list of others.
  const DaySummary oldest = keptDay("2026-11-01T09:00:00+09:00", 40);
  const DaySummary offered = keptDay("2026-11-02T09:00:00+09:00", 60);
  const DaySummary damaged = keptDay("2026-11-03T09:00:00+09:00", 20, "not a state");
  DayKeeping keeping(m_pStore.get(), m_opened);
  EXPECT_FALSE(keeping.takeStartNotice().has_value()) << "the store opened well";

  const std::optional<DayKeeping::Unended> unended = keeping.unendedDay();
  ASSERT_TRUE(unended.has_value());
  EXPECT_EQ(unended->summary.id, offered.id);
  EXPECT_EQ(unended->state.accounts.games, 60);
  ASSERT_EQ(unended->others.size(), 1u);
  EXPECT_EQ(unended->others[0].id, oldest.id);
  for (const DaySummary& day : kept()) {
    // Comparing the two booleans checks both directions: the damaged day has been ended, and the
    // other two have not.
    EXPECT_EQ(day.ended(), day.id == damaged.id) << "day " << day.id;
  }
  const std::optional<DayKeeping::StartNotice> notice = keeping.takeStartNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, DayKeeping::StartNotice::Kind::Unresumable);
  EXPECT_EQ(notice->day.id, damaged.id);
  EXPECT_FALSE(notice->reason.empty());
  EXPECT_FALSE(keeping.takeStartNotice().has_value()) << "told once";
}

TEST_F(DayKeepingTest, ADayPutBackGoesOnFromItsStateAndAStateTheDayRefusesEndsIt) {
  const DaySummary first = keptDay("2026-11-01T09:00:00+09:00", 80);
  {
    DayKeeping keeping(m_pStore.get(), m_opened);
    std::optional<DayKeeping::Unended> unended = keeping.unendedDay();
    ASSERT_TRUE(unended.has_value());
    Day day(standardMachine());
    day.start();
    EXPECT_TRUE(keeping.begin(day, givenEstimate, std::move(unended), std::nullopt));
    EXPECT_EQ(keeping.dayId(), first.id);
    EXPECT_EQ(day.tarnis().games(), 80);
    EXPECT_FALSE(keeping.takeStartNotice().has_value());
    // This day is declared after the keeping and so is destroyed first. release() makes the
    // keeping let go of it while it still exists.
    keeping.release();
  }
  Day day(standardMachine());  // outlives the keeping, which lets go of it on its way out
  day.start();
  DayKeeping keeping(m_pStore.get(), m_opened);
  std::optional<DayKeeping::Unended> unended = keeping.unendedDay();
  ASSERT_TRUE(unended.has_value());
  // The state is changed in memory after it was read, so it parses well and is refused when the
  // day tries to take it. That gives the notice NotRestored instead of Unresumable.
  unended->state.slot.nowGain = 99;  // a role the machine's chain does not have
  EXPECT_FALSE(keeping.begin(day, givenEstimate, std::move(unended), std::nullopt));
  EXPECT_EQ(keeping.dayId(), 0) << "a new day";
  EXPECT_EQ(day.tarnis().games(), 0);
  const std::optional<DayKeeping::StartNotice> notice = keeping.takeStartNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, DayKeeping::StartNotice::Kind::NotRestored);
  const std::vector<DaySummary> days = kept();
  // The refused day is ended in the store, and the new day, with nothing played, has added no row.
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].ended());
}

TEST(SummariseDayTest, TheSummaryTakesTheStyleAsPlayedAndTheFiguresOfTheState) {
  struct Case {
    const char* what;
    std::int16_t stopRate;
    bool ticked;
    const char* rateText;
    int playedRate;
    std::optional<int> hazushi;
    std::optional<double> exchange;
  };
  const Case cases[] = {
      {"the designed play", 100, false, "7", 100, std::nullopt, 7.0},
      {"a rate above the range plays as 100", 150, false, "5.5", 100, std::nullopt, 5.5},
      {"a ticked hazushi box keeps its games", 80, true, "7", 80, 25, 7.0},
      {"an exchange rate that is no number", 90, false, "abc", 90, std::nullopt, std::nullopt},
      {"an exchange rate of nothing", 90, false, "0", 90, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayState state;
    // The level counts from 0 and the setting from 1, so level 3 is expected as setting 4.
    state.slot.level = 3;
    state.slot.stopRate = c.stopRate;
    // The state holds 25 hazushi games in each case, but the summary takes them only when the box
    // is ticked.
    state.slot.hazushiGames = 25;
    state.slot.check2 = c.ticked;
    state.accounts.rateText = c.rateText;
    state.accounts.games = 1234;
    state.accounts.bigCount = 5;
    state.accounts.regCount = 3;
    state.accounts.startMoney = 100000;
    state.accounts.money = 88000;
    state.accounts.balance = 4567.5;
    state.data.counts.medalsBet = 3000;
    state.data.counts.medalsPaid = 2700;
    DaySummary summary;
    summary.id = 7;
    summary.prior = "1,2,3,4,5,6";
    summariseDay(state, summary);
    EXPECT_EQ(summary.style.setting, 4);
    EXPECT_EQ(summary.style.play.stopRate, c.playedRate);
    EXPECT_EQ(summary.style.play.hazushi, c.hazushi);
    EXPECT_EQ(summary.style.exchangeRate, c.exchange);
    EXPECT_EQ(summary.games, 1234);
    EXPECT_EQ(summary.bigs, 5);
    EXPECT_EQ(summary.regs, 3);
    // Paid less bet, 2700 - 3000. The money spent is the starting money less what is left, 100000
    // - 88000 = 12000.
    EXPECT_EQ(summary.netMedals, -300);
    EXPECT_EQ(summary.moneySpent, 12000);
    EXPECT_EQ(summary.balance, 4568) << "rounded half away from zero";
    EXPECT_EQ(summary.id, 7) << "what the state does not say is left";
    EXPECT_EQ(summary.prior, "1,2,3,4,5,6");
  }
}

}  // namespace
}  // namespace pachislot
