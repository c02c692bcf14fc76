#include "ui/app/DayHost.h"

#include <QDate>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <random>

#include "advice/QuitScore.h"
#include "analysis/Analysis.h"
#include "analysis/SettingDraw.h"
#include "hall/PolicyFile.h"
#include "hall/SittingPlay.h"
#include "player/Day.h"
#include "runtime/Text.h"
#include "store/DayKeeping.h"
#include "store/DayStore.h"
#include "ui/kept/AnswerWindow.h"
#include "ui/kept/GuessDialog.h"
#include "ui/kept/HallWindow.h"
#include "ui/kept/HiddenDayDialog.h"
#include "ui/play/MainWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/PlayHold.h"
#include "ui/widgets/ProgramSettings.h"

namespace pachislot {

DayHost::DayHost(const MachineDescription& machine, DayKeeper& keeper, ProgramSettings* settings,
                 DataWindow::AnalysisFunction analysis)
    : m_machine(machine), m_keeper(keeper), m_pSettings(settings), m_analysis(std::move(analysis)) {
  std::random_device device;
  m_draw.seed((std::uint64_t{device()} << 32) | device(), device());
}

DayHost::~DayHost() {
  m_keeper.release();
  m_pHall.reset();  // before the windows it may have lent a day to
}

std::unique_ptr<MainWindow> DayHost::newWindow() {
  m_hiddenStart.reset();  // a start is the day's whose windows these are: a hidden day sets it
  auto window = std::make_unique<MainWindow>(std::make_unique<Day>(m_machine), m_analysis);
  window->setAutoSpeed(m_speed);
  ++m_iDaysShown;
  window->setPracticeHandlers(
      {[this] { askHiddenDay(); }, [this] { askGuess(); }, [this] { showPracticeRecord(); }});
  // Once the press is over, from the host: the window it came from goes.
  window->setHallHandler([this] {
    QTimer::singleShot(0, this, [this] {
      ErrorBoundary::guardHandler([this] { openHall(hall::defaultPolicy()); });
    });
  });
  return window;
}

void DayHost::open(std::optional<DayKeeper::Unended> resumed,
                   const std::optional<DaySummary>& previous) {
  m_hiddenStart.reset();
  m_pWindow = newWindow();
  // A hidden day that comes back is concealed before any of its values reach the panel, and
  // keeps its estimate back when the player chose so for it.
  const bool estimate = m_pSettings != nullptr && m_pSettings->hidesEstimate();
  if (resumed && !resumed->summary.settingShown()) conceal({true, estimate});
  m_keeper.keep(*m_pWindow, std::move(resumed), previous);
  // What the keeper made of it: a day that could not be put back starts anew, in the open.
  conceal({m_keeper.settingHidden(), estimate});
  m_pWindow->show();
}

void DayHost::stopAutoPlay() {
  SlotInf& slot = m_pWindow->day().slot();
  if (slot.isAuto()) ErrorBoundary::guardHandler([&] { slot.autoStop(); });
}

void DayHost::askHiddenDay() {
  const analysis::Prior hall =
      m_pSettings != nullptr ? m_pSettings->hallWeights() : ProgramSettings::kDefaultHallWeights;
  const bool fromHall = m_pSettings != nullptr && m_pSettings->drawsFromHall();
  const bool hidesEstimate = m_pSettings != nullptr && m_pSettings->hidesEstimate();
  m_pHiddenDay = std::make_unique<HiddenDayDialog>(hall, fromHall, hidesEstimate);
  m_pHiddenDay->setUnansweredDay(m_keeper.settingHidden());
  m_pHiddenDay->setWindowModality(Qt::ApplicationModal);
  PlayHold::whileShown(*m_pHiddenDay);  // the player cannot reach 停止 behind it
  HiddenDayDialog* dialog = m_pHiddenDay.get();
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    if (m_pSettings != nullptr) {
      m_pSettings->setHallWeights(dialog->hallWeights());
      m_pSettings->setDrawsFromHall(dialog->fromHall());
      m_pSettings->setHidesEstimate(dialog->hidesEstimate());
      m_pSettings->sync();
    }
    const analysis::Prior weights = dialog->weights();
    const bool estimate = dialog->hidesEstimate();
    // Once the press is over: the windows it came from go.
    QTimer::singleShot(0, this, [this, weights, estimate] {
      ErrorBoundary::guardHandler([&] { startHiddenDay(weights, estimate); });
    });
  });
  dialog->show();
}

void DayHost::conceal(const Concealment& concealment) {
  m_pWindow->setConcealment(concealment);
  m_keeper.setEstimateKept(concealment.keeps(Kept::HistoryEstimate));
}

void DayHost::startHiddenDay(const analysis::Prior& weights, bool hidesEstimate) {
  const int setting = analysis::drawSetting(weights, m_draw);  // raises before anything changes
  if (m_pAnswer != nullptr) m_pAnswer->hide();                 // the last day's answer
  if (m_pGuess != nullptr) m_pGuess->reject();
  stopAutoPlay();
  m_keeper.endDay();
  m_speed = m_pWindow->autoSpeed();  // the new day's window goes on at the player's pace
  // The player's own style goes on too: it is how they play, not the machine's.
  const SlotInf& played = m_pWindow->day().slot();
  const int stopRate = played.stopRate();
  const int hazushiGames = played.hazushiGames();
  const bool hazushiTicked = played.Check2();
  m_pWindow.reset();

  m_pWindow = newWindow();
  conceal({true, hidesEstimate});  // before the machine takes its setting
  m_keeper.keep(*m_pWindow, std::nullopt, std::nullopt);
  ErrorBoundary::guardHandler([&] {
    SlotInf& slot = m_pWindow->day().slot();
    slot.selectCombo1(setting - 1);
    // Into the machine's own boxes, as the player would type them.
    slot.Text1(2).setText(integerText(stopRate));
    slot.Text1(6).setText(integerText(hazushiGames));
    slot.setCheck2(hazushiTicked);
  });
  m_pWindow->panel()->showFromMachine();
  // Before the first game: where the advisor's replay starts from.
  Day& day = m_pWindow->day();
  m_hiddenStart = HiddenStart{day.state(), day.slot().random()};
  m_hiddenStart->stream.setSource(nullptr);
  m_keeper.markHidden(weights);
  m_pWindow->show();
  m_pWindow->raise();
  m_pWindow->activateWindow();
}

void DayHost::askGuess() {
  if (!m_keeper.settingHidden()) return;
  m_pGuess = std::make_unique<GuessDialog>();
  m_pGuess->setWindowModality(Qt::ApplicationModal);
  PlayHold::whileShown(*m_pGuess);  // the day stands still while the player makes up their mind
  GuessDialog* dialog = m_pGuess.get();
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    if (const auto guess = dialog->guess()) {
      const SettingGuess picked = *guess;
      ErrorBoundary::guardHandler([&] { answer(picked); });
    }
  });
  dialog->show();
}

QString DayHost::figuresText() const {
  const Day& day = m_pWindow->day();
  const DayCounts& counts = day.data()->counts();
  const std::optional<double> balance = day.tarnis().balance();
  return QStringLiteral("この日: %1ゲーム　BIG %2回 (%3)　REG %4回 (%5)　差枚 %6枚　収支 %7")
      .arg(counts.games)
      .arg(counts.bigs)
      .arg(oddsOf(counts.bigs, counts.games))
      .arg(counts.regs)
      .arg(oddsOf(counts.regs, counts.games))
      .arg(signedText(counts.netMedals()))
      .arg(balance ? signedText(std::llround(*balance)) + QStringLiteral("円")
                   : QStringLiteral("---"));
}

void DayHost::answer(const SettingGuess& guess) {
  if (m_pWindow == nullptr || !m_keeper.settingHidden()) return;
  stopAutoPlay();
  const Day& day = m_pWindow->day();
  const DayCounts& counts = day.data()->counts();
  PracticeDay result;
  result.startedAt = m_keeper.summary().startedAt;
  result.answeredAt = DayKeeper::now();
  result.games = counts.games;
  result.bigs = counts.bigs;
  result.regs = counts.regs;
  result.netMedals = counts.netMedals();
  result.setting = day.slot().level() + 1;
  result.guess = guess;
  result.weights = m_keeper.summary().drawnFrom.value_or(analysis::kUniformPrior);
  result.posterior = m_pWindow->dataWindow()->leadingEstimate();
  if (result.posterior) result.mostLikely = mostLikelySetting(*result.posterior);
  try {
    score(result);
  } catch (const std::exception&) {
    // A replay the game refused leaves the decision unscored; the answer says so.
    result.playerYen.reset();
    result.advisorYen.reset();
  }
  m_hiddenStart.reset();  // the day goes on in the open
  const QString figures = figuresText();

  const bool estimateWasHidden = m_pWindow->concealment().keeps(Kept::EstimateBars);
  m_keeper.keepPractice(result);
  conceal({});
  if (m_pAnswer == nullptr) m_pAnswer = std::make_unique<AnswerWindow>();
  m_pAnswer->showResult(result, figures, estimateWasHidden);
  m_pAnswer->show();
  m_pAnswer->raise();
}

void DayHost::score(PracticeDay& result) const {
  if (result.posterior) {
    result.logScore = advice::guessLogScore(*result.posterior, result.guess, result.setting);
    result.estimateLogScore = advice::guessLogScore(
        *result.posterior, posteriorAnswer(*result.posterior, result.guess.kind()), result.setting);
  }
  if (!m_hiddenStart) return;
  const Day& day = m_pWindow->day();
  const std::optional<double> balance = day.tarnis().balance();
  if (!balance) return;  // the rate gives the medals no value: nothing to weigh
  const DataWindow& data = *m_pWindow->dataWindow();
  const advice::AdviceAsk ask = data.adviceAsk();
  // The rule is made afresh (a second or so, the guess's box closed): the panel's may not be
  // there, and what it kept is the worker's.
  const auto kept = advice::makeKeptRule(m_machine, ask);
  const analysis::SequenceOutcome fresh = analysis::SequenceEstimator::create(m_machine);
  if (fresh.error) return;
  // The advisor plays the machine as the day started it, by the style and at the exchange rate
  // the player has at the guess.
  DayState start = m_hiddenStart->state;
  const DayState now = day.state();
  start.slot.stopRate = now.slot.stopRate;
  start.slot.rateText = now.slot.rateText;
  start.slot.hazushiGames = now.slot.hazushiGames;
  start.slot.hazushiText = now.slot.hazushiText;
  start.slot.check2 = now.slot.check2;
  start.accounts.rateText = now.accounts.rateText;
  const int games = static_cast<int>(std::min<std::int64_t>(result.games, 32767));
  const advice::AdvisorReplay replay =
      advice::replayAdvisor(m_machine, start, m_hiddenStart->stream, *kept->rule, *fresh.estimator,
                            ask.prior, games, ask.gamesLeft);
  result.playerYen = *balance;
  // An advisor that went on through the player's games played the very draws the player had
  // (the bonus after the last counted game, and a game begun, too), so made the player's yen; one
  // that stopped made what the replay made up to its stop.
  result.advisorYen = replay.quit ? replay.yen : *balance;
  result.advisorGames = replay.games;
  result.unplayedGames = ask.gamesLeft;
  result.unplayedYen = advice::unplayedYen(
      kept->figures[static_cast<std::size_t>(result.setting - 1)], ask.gamesLeft, ask.exchangeRate);
}

void DayHost::showPracticeRecord() {
  m_keeper.showPractice();
}

void DayHost::openHall(const hall::HallPolicy& policy, bool fromFile) {
  hall::HallConfig config;
  config.policy = policy;
  if (const auto fault = hall::checkPolicy(policy, config.machines)) {
    throw std::invalid_argument("the hall's policy: " + fault->text());
  }
  std::random_device device;
  config.seed = m_hallSeed.value_or((std::uint64_t{device()} << 32) | device());
  const QDate today = QDate::currentDate();
  if (const auto date = hall::parseHallDate(today.toString(Qt::ISODate).toStdString())) {
    config.firstDate = *date;
  }
  // The hall not ended, to go on with.
  DayStore* store = m_keeper.keeping().openStore();
  std::optional<KeptHall> kept;
  std::vector<KeptSitting> keptSittings;
  std::vector<std::vector<hall::SittingPlay>> days;
  QString unreadable;
  if (store != nullptr && store->unendedHall(kept, keptSittings).ok() && kept) {
    const Outcome<hall::HallPolicy> keptPolicy = hall::readPolicy(kept->policy, kept->machines);
    const auto firstDate = hall::parseHallDate(kept->firstDate);
    if (fromFile && keptPolicy && !(keptPolicy.value() == policy)) {
      store->endHall(kept->id, DayKeeping::now());  // the player asked for another hall
      kept.reset();
    } else if (!keptPolicy || !firstDate) {
      unreadable = QStringLiteral("前回のホールは読めないため終わりにしました");
      store->endHall(kept->id, DayKeeping::now());
      kept.reset();
    } else {
      config.policy = keptPolicy.value();
      config.machines = kept->machines;
      config.seed = static_cast<std::uint64_t>(kept->seed);
      config.firstDate = *firstDate;
      days.resize(static_cast<std::size_t>(kept->dayIndex) + 1);
      for (const KeptSitting& sitting : keptSittings) {
        const auto play = hall::readPlayText(sitting.play);
        if (!play || sitting.dayIndex < 0 || sitting.dayIndex > kept->dayIndex) {
          unreadable = QStringLiteral("前回のホールの記録が壊れているため終わりにしました");
          break;
        }
        days[static_cast<std::size_t>(sitting.dayIndex)].push_back(*play);
      }
      if (!unreadable.isEmpty()) {
        store->endHall(kept->id, DayKeeping::now());
        kept.reset();
        days.clear();
        config.policy = policy;
        config.machines = 20;
        config.seed = m_hallSeed.value_or((std::uint64_t{device()} << 32) | device());
      }
    }
  }
  const analysis::AnalysisOutcome figures = analysis::analyse(m_machine, config.style);
  if (figures.error) throw std::runtime_error(*figures.error);
  if (m_pWindow != nullptr) {
    if (m_pAnswer != nullptr) m_pAnswer->hide();
    if (m_pGuess != nullptr) m_pGuess->reject();
    stopAutoPlay();
    m_keeper.endDay();
    m_speed = m_pWindow->autoSpeed();
    m_pWindow.reset();
  }
  m_pHall = std::make_unique<HallWindow>(m_machine, std::move(config), figures.figures, m_analysis);
  m_pHall->setAutoSpeed(m_speed);
  // The advice's day at closing, its rules made meanwhile on a thread of their own.
  hall::HallAdviceSetup advice;
  advice.style = m_pHall->floor().config().style;
  advice.seed = m_pHall->floor().config().seed;
  m_pHall->makeAdvice(advice);
  if (kept) {
    try {
      m_pHall->replay(days, kept->clock, kept->closed);
      if (m_pHall->countersText() != kept->counters) {
        unreadable = QStringLiteral("前回のホールは最後の記録どおりには戻りませんでした");
      }
    } catch (const std::logic_error&) {
      // Sittings the hall cannot take: the hall as far as they went, kept anew from here.
      unreadable = QStringLiteral("前回のホールは最後の記録どおりには戻りませんでした");
    }
  }
  if (store != nullptr) {
    KeptHall keeping = kept.value_or(KeptHall{});
    if (!kept) {
      keeping.policy = hall::policyText(m_pHall->floor().config().policy);
      keeping.seed = static_cast<std::int64_t>(m_pHall->floor().config().seed);
      keeping.machines = m_pHall->floor().config().machines;
      keeping.firstDate = m_pHall->floor().config().firstDate.text();
    }
    m_pHall->keepIn(store, std::move(keeping));
  }
  if (!unreadable.isEmpty()) {
    m_pHall->keptLabel()->setText(unreadable);
    m_pHall->keptLabel()->show();
  }
  m_pHall->show();
  m_pHall->raise();
  m_pHall->activateWindow();
}

}  // namespace pachislot
