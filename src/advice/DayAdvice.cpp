/*
 * Keeps the panel's advice in step with the latest day and ask while at most one making is under
 * way. A new day or a changed ask fills the waiting slot, and tryStart() lets it through once
 * nothing is computing and its pace allows. start() then hands the runner a job that works on
 * captured copies, and made() takes the result back, stores the rule for reuse, and either shows
 * the outcome or discards it. The generation number, raised by each changed ask, is what tells a
 * current result from a stale one.
 */
#include "advice/DayAdvice.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "advice/ReadingPaths.h"

namespace pachislot::advice {
namespace {

// The kept paths' length for the games left: whole looks of 100, within the limit box.
int pathGamesFor(int gamesLeft) {
  constexpr int kLook = 100;
  // Rounds up to whole looks: 3001 games left give 31 looks, so 3100 games; 0 counts as 1 and
  // gives 100. The cap is 327 looks, so 32767 gives 32700.
  const int looks = (std::max(gamesLeft, 1) + kLook - 1) / kLook;
  return std::min(looks, 32767 / kLook) * kLook;
}

}  // namespace

// The seed, the continuations and the move are not compared, so changing only those reuses the
// rule. A rule made for a longer rest also serves a shorter one.
bool KeptRule::serves(const AdviceAsk& ask) const {
  return rule && style == ask.play.style && prior == ask.prior && moveGames == ask.moveGames &&
         exchangeRate == ask.exchangeRate && rule->longestGames() >= pathGamesFor(ask.gamesLeft);
}

std::shared_ptr<const KeptRule> makeKeptRule(const MachineDescription& machine,
                                             const AdviceAsk& ask) {
  auto kept = std::make_shared<KeptRule>();
  kept->style = ask.play.style;
  kept->prior = ask.prior;
  kept->moveGames = ask.moveGames;
  kept->exchangeRate = ask.exchangeRate;
  const analysis::AnalysisOutcome figures = analysis::analyse(machine, ask.play.style);
  if (figures.error) throw std::invalid_argument(*figures.error);
  kept->figures = figures.figures;
  PathsSetup paths;
  paths.style = ask.play.style;
  paths.games = pathGamesFor(ask.gamesLeft);
  paths.seed = ask.seed;
  analysis::StopSetup stop;
  stop.fresh = ask.prior;
  stop.moveGames = ask.moveGames;
  stop.exchangeRate = ask.exchangeRate;
  analysis::StopRuleOutcome made = makeStopRule(machine, paths, stop);
  if (made.error) throw std::invalid_argument(*made.error);
  kept->rule = std::make_shared<const analysis::StopRule>(std::move(*made.rule));
  return kept;
}

DayAdvice::DayAdvice(const MachineDescription& machine, AdviceDisplay& display,
                     AdviceRunner& runner)
    : m_pMachine(std::make_shared<const MachineDescription>(machine)),
      m_display(display),
      m_runner(runner) {
  m_display.showAdviceState(AdviceState::Off, {});
}

void DayAdvice::setAsk(const AdviceAsk& ask) {
  // An equal ask must not raise the generation, or a making under way would be thrown away for
  // nothing.
  if (ask == m_ask) return;
  m_ask = ask;
  ++m_generation;
  m_bShownForAsk = false;
  if (m_lastDay) {
    if (!m_waiting) m_waiting = m_lastDay;
    m_waitingPace = Pace::ByHand;
    m_display.showAdviceState(AdviceState::Computing, {});
    tryStart();
  }
}

void DayAdvice::showDay(SeenDay day, Pace pace, double now) {
  m_now = now;
  m_lastDay = day;
  m_waiting = std::move(day);
  m_waitingPace = pace;
  if (!m_bShownForAsk) m_display.showAdviceState(AdviceState::Computing, {});
  tryStart();
}

void DayAdvice::tick(double now) {
  m_now = now;
  tryStart();
}

void DayAdvice::tryStart() {
  if (!m_waiting || m_bComputing) return;
  // The second runs from the start of the last making, not its end: after a start at 10.0, an auto
  // day given at 10.4 waits for a tick at 11.0 or later.
  if (m_waitingPace == Pace::Auto && m_lastStart && m_now - *m_lastStart < kAutoPaceSeconds) {
    return;  // its second is not up: tick() begins it
  }
  start();
}

void DayAdvice::start() {
  m_bComputing = true;
  m_lastStart = m_now;
  SeenDay day = std::move(*m_waiting);
  // Moving the day out leaves the optional engaged, so without the reset the emptied day would be
  // started again.
  m_waiting.reset();
  m_runner.start(
      [machine = m_pMachine, ask = m_ask, day = std::move(day), kept = m_pKept,
       generation = m_generation] {
        AdviceMade made;
        made.generation = generation;
        try {
          // Stored before advise() runs, so a failure there still hands the rule back for the next
          // making.
          made.kept = kept && kept->serves(ask) ? kept : makeKeptRule(*machine, ask);
          AdviceRequest request;
          request.setup = ask.play;
          request.prior = ask.prior;
          request.gamesLeft = ask.gamesLeft;
          request.continuations = ask.continuations;
          request.seed = ask.seed;
          request.move = ask.move;
          made.outcome = advise(*machine, day, request, made.kept->figures, made.kept->rule.get());
        } catch (const std::exception& e) {
          made.outcome.error = e.what();
        } catch (...) {
          made.outcome.error = "?";
        }
        return made;
      },
      [this](AdviceMade result) { made(std::move(result)); });
}

void DayAdvice::made(AdviceMade result) {
  m_bComputing = false;
  // Kept even from a stale result, since the rule may still serve the new ask.
  if (result.kept) m_pKept = result.kept;
  if (result.generation != m_generation) {
    // Made for an ask no longer asked: the day is made again for the new one.
    if (!m_waiting && m_lastDay) {
      m_waiting = m_lastDay;
      m_waitingPace = Pace::ByHand;
    }
    tryStart();
    return;
  }
  if (result.outcome.error) {
    m_bShownForAsk = false;
    m_display.showAdviceState(AdviceState::Failed, *result.outcome.error);
  } else {
    m_bShownForAsk = true;
    m_display.showAdvice(result.outcome.figures);
    m_display.showAdviceState(AdviceState::Shown, {});
  }
  // Begins a day that came in during the making, unless its auto pace still holds it.
  tryStart();
}

}  // namespace pachislot::advice
