// The day being played on the desktop and the windows that show it: the main window (with its
// panel, record window and data window) of one Day at a time, and the practice at reading the
// setting (README's "練習"). open() shows the first day, resumed or new (DayKeeper::keep).
// startHiddenDay draws the setting, ends the day being played through the keeper and builds new
// windows on a new Day in the places of the old ones: every widget holds references into the day
// it shows, and building them anew is the one way that leaves none pointing at the old day. The
// guess (askGuess, answer) scores the quit decision (the advisor's stopping rule replayed on the
// day from its start on the same random stream, up to the player's games: advice/QuitScore.h) and
// the guess, keeps its result with the day through the keeper and shows the answer
// (AnswerWindow).
//
// Ownership: the host owns the main window (and through it the Day and its other windows) and the
// practice's dialogs, which are windows of their own. The description, the keeper and the
// settings belong to the caller and must outlive the host. Threads: the window thread.
#pragma once

#include <QObject>
#include <memory>
#include <optional>

#include "analysis/SettingEstimate.h"
#include "hall/HallPolicy.h"
#include "machine/MachineDescription.h"
#include "player/DayState.h"
#include "record/Practice.h"
#include "runtime/Random.h"
#include "ui/data/DataWindow.h"
#include "ui/kept/DayKeeper.h"
#include "ui/widgets/AutoSpeed.h"
#include "ui/widgets/HiddenDayList.h"

namespace pachislot {

class AnswerWindow;
class GuessDialog;
class HallWindow;
class HiddenDayDialog;
class MainWindow;
class ProgramSettings;

class DayHost final : public QObject {
 public:
  // `analysis` makes the data window's table, as MainWindow takes it (empty: the exact analysis).
  // The draw's stream is seeded from the system's random device.
  DayHost(const MachineDescription& machine, DayKeeper& keeper, ProgramSettings* settings,
          DataWindow::AnalysisFunction analysis = {});
  ~DayHost() override;
  DayHost(const DayHost&) = delete;
  DayHost& operator=(const DayHost&) = delete;

  // The first day, as DayKeeper::keep takes it; the main window is shown.
  void open(std::optional<DayKeeper::Unended> resumed, const std::optional<DaySummary>& previous);
  // The main window of the day being played; open() must have run, and the hall not opened.
  MainWindow& window() const { return *m_pWindow; }
  // The pace of auto play the first day's window starts with; a new day's window keeps the pace
  // of the window it replaces.
  void setAutoSpeed(AutoSpeed speed) noexcept { m_speed = speed; }
  // How many days the host has shown: 1 from open() on, one more for each new day.
  int daysShown() const noexcept { return m_iDaysShown; }

  // 設定を伏せて打つ…: the choice of what the setting is drawn from (window-modal); 打ち始める
  // starts the hidden day once the press is over, and the choice is remembered.
  void askHiddenDay();
  // Ends the day being played and starts one whose setting is drawn from `weights`, keeping the
  // estimate back as well when `hidesEstimate`; weights that fail analysis::checkPrior raise
  // std::invalid_argument before anything changes. Not to be called from a handler of the main
  // window, which it takes down.
  void startHiddenDay(const analysis::Prior& weights, bool hidesEstimate = false);
  // 答え合わせ…: the guess (window-modal); its 答え合わせ answers. Nothing unless the setting is
  // hidden.
  void askGuess();
  // Ends the hidden day with the guess; nothing unless the setting is hidden.
  void answer(const SettingGuess& guess);
  // 練習の記録….
  void showPracticeRecord();

  // The hall (ホール in the bottom row, or `pachislot --hall`): the day being played ends as for
  // a hidden day, its windows go, and the window ホール opens on a hall of `policy` (a new hall,
  // its seed from the system's random device, today's date its first day). Not to be called from
  // a handler of the main window, which it takes down. The policy must pass the hall's checks
  // (std::invalid_argument before anything changes).
  // A hall kept and not ended (the program closed or killed during it) is played again from its
  // kept sittings and goes on where it was last committed, unless `fromFile` names a policy other
  // than the kept hall's: that hall then ends and a new one begins. The hall is kept in the
  // keeper's store when it is open.
  void openHall(const hall::HallPolicy& policy, bool fromFile = false);
  // The hall's window, null outside the hall.
  HallWindow* hallWindow() const { return m_pHall.get(); }
  // The hall's seed for the next openHall (tests fix it); drawn at random by default.
  void setHallSeed(std::uint64_t seed) noexcept { m_hallSeed = seed; }

  // The stream the settings are drawn from (tests seed it or give it a scripted source).
  UniformRandom& drawStream() noexcept { return m_draw; }
  // The dialogs and the answer, null until first opened.
  HiddenDayDialog* hiddenDayDialog() const { return m_pHiddenDay.get(); }
  GuessDialog* guessDialog() const { return m_pGuess.get(); }
  AnswerWindow* answerWindow() const { return m_pAnswer.get(); }

  // The hidden day as it started (its state and random stream, the stream's script left out),
  // for the advisor's replay at the answer; none for a day put back, answered or in the open.
  struct HiddenStart {
    DayState state;
    UniformRandom stream;
  };
  const std::optional<HiddenStart>& hiddenStart() const noexcept { return m_hiddenStart; }

 private:
  // A new main window on a new Day, with the practice's handlers.
  std::unique_ptr<MainWindow> newWindow();
  // What the day's windows and the history keep back.
  void conceal(const Concealment& concealment);
  void stopAutoPlay();
  QString figuresText() const;
  // The quit decision and the guess scored against the truth, into `result`.
  void score(PracticeDay& result) const;

  const MachineDescription& m_machine;
  DayKeeper& m_keeper;
  ProgramSettings* m_pSettings;
  DataWindow::AnalysisFunction m_analysis;
  UniformRandom m_draw;
  std::unique_ptr<MainWindow> m_pWindow;
  std::optional<HiddenStart> m_hiddenStart;
  int m_iDaysShown = 0;
  AutoSpeed m_speed = AutoSpeed::Designed;
  std::unique_ptr<HiddenDayDialog> m_pHiddenDay;
  std::unique_ptr<GuessDialog> m_pGuess;
  std::unique_ptr<AnswerWindow> m_pAnswer;
  std::unique_ptr<HallWindow> m_pHall;
  std::optional<std::uint64_t> m_hallSeed;
};

}  // namespace pachislot
